#pragma once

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
};
