#pragma once

#include "models/admin/admin_vpn.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

/// This month's revenue over every currency, in shillings where a rate allows.
struct VpnRevenue
{
    /// Shillings, the other currencies converted by their rate; one without a positive rate
    /// is left out.
    double total = 0;
    qint64 paid = 0;
    /// Each currency's own amount ("TZS 120,000", "USD 45.00"), in the reply's order.
    QStringList parts;
    /// Whether the total holds anything but shillings, so it is an estimate.
    bool converted = false;

    /// `revenue` keyed by currency code in lower case, `rates` per shilling.
    [[nodiscard]] static VpnRevenue of(
        const std::vector<VpnRevenueEntry> &revenue, const VpnRates &rates);
    /// "TSh 150,000", with "≈ " in front when converted.
    [[nodiscard]] QString value() const;
};

/// The overview's figures: the tiles, the revenue note, who is online, the recent payments
/// and the nodes, in this order.
[[nodiscard]] QList<QWidget *> statsSection(const VpnStats &stats, const VpnRates &rates);
