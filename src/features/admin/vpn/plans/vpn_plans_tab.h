#pragma once

#include "models/admin/admin_vpn.h"
#include "widgets/async_value_view.h"

/// The VPN plans with their length, device limit, prices and sale state; whether the
/// platform's shop sells them too, with "Update Vantiro now"; a plan opens its editor. Every
/// showing of the tab makes a new one, which fetches the plans anew.
class VpnPlansTab : public AsyncValueView<VpnPlans>
{
public:
    explicit VpnPlansTab(QWidget *parent = nullptr);
    ~VpnPlansTab() override;

    /// The page for one plans reply.
    [[nodiscard]] static QWidget *build(const VpnPlans &plans);
};
