#pragma once

#include "features/admin/admin_card_column.h"
#include "models/admin/admin_vpn.h"
#include "widgets/async_value_view.h"

/// The VPN service at a glance, from one reply: its figures, who is connected, the recent
/// payments, the nodes and the VPN orders paid on the platform. F5 and the refresh button
/// fetch it again; every showing of the tab makes a new one, which fetches it anew.
class VpnOverviewTab : public AsyncValueView<VpnOverview>
{
public:
    explicit VpnOverviewTab(QWidget *parent = nullptr);
    ~VpnOverviewTab() override;

    /// The page for one overview.
    [[nodiscard]] static QWidget *build(const VpnOverview &overview);
    /// The VPN orders paid on the platform, one card each: number and activation state, who
    /// bought which plan, until when it runs or why its activation failed, and "Retry
    /// activation" for an admin who may manage when the server allows a retry. An order
    /// without a numeric "id" fails only when the retry is pressed.
    [[nodiscard]] static AdminCardColumn<VpnOrder> *orderCards(
        const std::vector<VpnOrder> &orders, bool canManage);
};
