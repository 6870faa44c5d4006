#pragma once

#include "core/json_fwd.h"
#include "widgets/async_value_view.h"

/// The VPN service at a glance, from one reply: its figures, who is connected, the recent
/// payments, the nodes and the VPN orders paid on the platform. F5 and the refresh button
/// fetch it again; every showing of the tab makes a new one, which fetches it anew.
class VpnOverviewTab : public AsyncValueView<Json>
{
public:
    explicit VpnOverviewTab(QWidget *parent = nullptr);
    ~VpnOverviewTab() override;

    /// The page for one overview reply; a wrong shape fails (JsonParseError).
    [[nodiscard]] static QWidget *build(const Json &overview);
};
