#include "features/admin/vpn/vpn_overview_tab.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/vantiro_order_card.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_overview_stats.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_text.h"

#include <QVBoxLayout>
#include <memory>

VpnOverviewTab::VpnOverviewTab(QWidget *parent)
    : AsyncValueView<VpnOverview>(adminVpnOverviewProvider, &VpnOverviewTab::build,
        refreshOf(adminVpnOverviewProvider), parent)
{
    setObjectName(QStringLiteral("vpnOverview"));
}

VpnOverviewTab::~VpnOverviewTab() = default;

QWidget *VpnOverviewTab::build(const VpnOverview &overview)
{
    const std::optional<QString> &error = overview.error;

    // Owned here until it is whole: a wrong shape further down leaves nothing behind.
    auto content = std::make_unique<QWidget>();
    auto *column = new QVBoxLayout(content.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (error) {
        column->addWidget(new VpnErrorBox(*error));
    }
    if (overview.stats) {
        for (QWidget *part : statsSection(*overview.stats, overview.rates)) {
            column->addWidget(part);
        }
    }
    column->addWidget(new QuibSectionLabel(QStringLiteral("VPN orders paid on Vantiro")));
    for (const VpnOrder &order : overview.orders) {
        column->addWidget(new VantiroOrderCard(order, overview.canManage));
    }
    if (overview.orders.empty()) {
        column->addWidget(vpnNote(QStringLiteral("No VPN orders yet.")));
    }
    return new ScrollColumn(content.release());
}
