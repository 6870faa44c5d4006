#include "features/admin/vpn/plans/vpn_plans_tab.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/vpn/plans/vpn_plan_edit_screen.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_row_card.h"
#include "theme/theme_colors.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

namespace vpn_plans_tab {

QString shown(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

QWidget *shopCard(const QStringList &products)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (products.isEmpty()) {
        column->addWidget(vpnNote(QStringLiteral("No Vantiro product of type \"vpn\" yet, so these "
                                                 "plans are only sold in the VPN app.")));
    } else {
        column->addWidget(vpnNote(QStringLiteral("Sold on Vantiro as ")
            + products.join(QStringLiteral(", "))
            + QStringLiteral(": saving a plan here updates its name, days and TZS price there "
                             "too. Plans off sale or without a TZS price are hidden on Vantiro.")));
        auto *sync = new QuibButton(QStringLiteral("Update Vantiro now"), {},
            QuibVariant::secondary, QStringLiteral("sync"));
        sync->setObjectName(QStringLiteral("syncPlans"));
        sync->setOnPressed([button = sync] {
            AdminAction(vpnPageOf(button)).busy(vpn_card::busyOf(button)).send([] {
                return providers().read(adminVpnRepositoryProvider).syncPlans();
            });
        });
        auto *row = new QHBoxLayout;
        row->addWidget(sync);
        row->addStretch(1);
        column->addLayout(row);
    }
    auto *card = new QuibCard(content, 16);
    card->setObjectName(QStringLiteral("vpnShop"));
    return card;
}

void openEditor(const VpnPlan &plan, const VpnRates &rates)
{
    // Nothing to load when it closes: a save reloads the plans itself.
    openThenRefresh(new VpnPlanEditScreen(plan, rates), std::vector<Invalidation>());
}

QWidget *planCard(const VpnPlan &plan, const VpnRates &rates)
{
    const bool onSale = plan.isActive;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(
        labels::styled(shown(plan.name), { 15, QFont::Bold, ThemeColors::onSurface }), 1);
    header->addWidget(new QuibBadge(onSale ? QStringLiteral("On sale") : QStringLiteral("Off sale"),
                          onSale ? QuibAppearance::success : QuibAppearance::neutral),
        0, Qt::AlignTop);
    column->addLayout(header);
    const QStringList notes { plan.code.toUpper() + QStringLiteral(" · ") + shown(plan.days)
            + QStringLiteral(" days · ") + shown(plan.maxDevices) + QStringLiteral(" devices"),
        QStringLiteral("$") + shown(plan.priceUsd) + QStringLiteral(" · ¥") + shown(plan.priceCny)
            + QStringLiteral(" · TSh ") + shown(plan.priceTzs) };
    for (const QString &note : notes) {
        column->addWidget(vpnNote(note));
    }
    auto *card = new VpnRowCard(content, [plan, rates] { openEditor(plan, rates); });
    card->setObjectName(QStringLiteral("vpnPlan"));
    card->describe(
        { shown(plan.name), onSale ? QStringLiteral("On sale") : QStringLiteral("Off sale") },
        notes);
    return card;
}

} // namespace vpn_plans_tab

VpnPlansTab::VpnPlansTab(QWidget *parent)
    : AsyncValueView<VpnPlans>(
        adminVpnPlansProvider, &VpnPlansTab::build, refreshOf(adminVpnPlansProvider), parent)
{
    setObjectName(QStringLiteral("vpnPlans"));
}

VpnPlansTab::~VpnPlansTab() = default;

QWidget *VpnPlansTab::build(const VpnPlans &plans)
{
    using namespace vpn_plans_tab;

    auto content = std::make_unique<QWidget>();
    auto *column = new QVBoxLayout(content.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(shopCard(plans.vantiroProducts));
    for (const VpnPlan &plan : plans.plans) {
        column->addWidget(planCard(plan, plans.rates));
    }
    return new ScrollColumn(content.release());
}
