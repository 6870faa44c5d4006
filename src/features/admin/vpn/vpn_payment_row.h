#pragma once

#include "models/admin/admin_vpn.h"
#include "widgets/quib/quib_card.h"

/// One of a customer's payments, to read only: the amount, the plan, how and when it was paid,
/// the reviewer's note, and its status ("pending" for one waiting for review).
class VpnPaymentRow : public QuibCard
{
    Q_OBJECT

public:
    explicit VpnPaymentRow(const VpnPayment &invoice, QWidget *parent = nullptr);

    /// "PRO · M-Pesa · 5 Mar 2025 14:07": the method as the server wrote it.
    [[nodiscard]] static QString detailLine(const VpnPayment &invoice);
};
