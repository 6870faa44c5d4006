#include "features/admin/vpn/vpn_overview_tab.h"

#include "core/json.h"
#include "data/admin_vpn_api.h"
#include "features/admin/vpn/vantiro_order_card.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_overview_stats.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"

#include <QVBoxLayout>
#include <memory>
#include <nlohmann/json.hpp>

VpnOverviewTab::VpnOverviewTab(QWidget *parent)
    : AsyncValueView<Json>(adminVpnOverviewProvider, &VpnOverviewTab::build,
        refreshOf(adminVpnOverviewProvider), parent)
{
    setObjectName(QStringLiteral("vpnOverview"));
}

VpnOverviewTab::~VpnOverviewTab() = default;

QWidget *VpnOverviewTab::build(const Json &overview)
{
    const Json &reply = json::object(overview);
    static const Json noRates = Json::object();
    const Json *rates = json::optionalObject(reply, "rates");
    const Json *stats = json::optionalObject(reply, "stats");
    const std::vector<const Json *> orders = json::objectList(reply, "orders");
    const bool canManage = json::isTrue(reply, "can_manage");
    const std::optional<QString> error = json::optionalText(reply, "error");

    // Owned here until it is whole: a wrong shape further down leaves nothing behind.
    auto content = std::make_unique<QWidget>();
    auto *column = new QVBoxLayout(content.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (error) {
        column->addWidget(new VpnErrorBox(*error));
    }
    if (stats) {
        for (QWidget *part : statsSection(*stats, rates ? *rates : noRates)) {
            column->addWidget(part);
        }
    }
    column->addWidget(new QuibSectionLabel(QStringLiteral("VPN orders paid on Vantiro")));
    for (const Json *order : orders) {
        column->addWidget(new VantiroOrderCard(*order, canManage));
    }
    if (orders.empty()) {
        column->addWidget(vpnNote(QStringLiteral("No VPN orders yet.")));
    }
    return new ScrollColumn(content.release());
}
