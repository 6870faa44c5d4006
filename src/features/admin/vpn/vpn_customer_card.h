#pragma once

#include "features/admin/vpn/vpn_row_card.h"
#include "models/admin/admin_vpn.h"

#include <functional>

/// One customer of the VPN service in the customers list: who they are, their account and
/// status, and their current plan with its end and devices. A click (or Enter, or Space) opens
/// the customer's page; `onChanged` runs once that page is closed.
class VpnCustomerCard : public VpnRowCard
{
    Q_OBJECT

public:
    VpnCustomerCard(
        const VpnCustomer &customer, std::function<void()> onChanged, QWidget *parent = nullptr);

    /// "PRO · until 3 Jan 2026 · ● 2 / 5 devices" for a subscription.
    [[nodiscard]] static QString planLine(const VpnSubscription &subscription);
};
