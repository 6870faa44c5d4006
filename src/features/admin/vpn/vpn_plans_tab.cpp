/*
 * Shows the plans reply as a scrolling column: a card about the shop first, then one card per
 * plan. The base view loads adminVpnPlansProvider, and build takes the reply apart into plans,
 * product names and rates for the cards. Pressing a plan's card opens the editor on that plan with
 * the same rates, while the shop card's button asks the repository to sync the plans.
 */
#include "features/admin/vpn/vpn_plans_tab.h"

#include "core/json.h"
#include "data/admin_vpn_api.h"
#include "features/admin/admin_action.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_plan_edit_screen.h"
#include "features/admin/vpn/vpn_row_card.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/scroll_column.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>
#include <nlohmann/json.hpp>

namespace vpn_plans_tab {

QString shown(const Json &plan, const char *key)
{
    return json::textForm(vpnField(plan, key));
}

// Without products the card holds only a note; the sync button is made only when there is a
// product for it to update.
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
        // The button is captured so that its page and its busy state can be found from it at the
        // press. The repository is also read only then, not when the card is built.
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

// Both references need to last only for this call: the editor's constructor copies the plan and
// reads the two rates it keeps.
void openEditor(const Json &plan, const Json &rates)
{
    // Nothing to load when it closes: a save reloads the plans itself.
    openThenRefresh(new VpnPlanEditScreen(plan, rates), std::vector<Invalidation>());
}

// The returned card has no parent yet; build hands it to the column, which takes it over.
QWidget *planCard(const Json &plan, const Json &rates)
{
    const bool onSale = json::isTrue(plan, "is_active");
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    // The stretch of 1 gives the name all the spare width, so the badge keeps its own size at the
    // right and stays at the top beside a taller name.
    header->addWidget(
        labels::styled(shown(plan, "name"), { 15, QFont::Bold, ThemeColors::onSurface }), 1);
    header->addWidget(new QuibBadge(onSale ? QStringLiteral("On sale") : QStringLiteral("Off sale"),
                          onSale ? QuibAppearance::success : QuibAppearance::neutral),
        0, Qt::AlignTop);
    column->addLayout(header);
    // Used twice, as the visible lines and as the screen reader's details, so both say the same.
    // Code "pro" with 30 days and 3 devices gives "PRO · 30 days · 3 devices".
    const QStringList notes { shown(plan, "code").toUpper() + QStringLiteral(" · ")
            + shown(plan, "days") + QStringLiteral(" days · ") + shown(plan, "max_devices")
            + QStringLiteral(" devices"),
        QStringLiteral("$") + shown(plan, "price_usd") + QStringLiteral(" · ¥")
            + shown(plan, "price_cny") + QStringLiteral(" · TSh ") + shown(plan, "price_tzs") };
    for (const QString &note : notes) {
        column->addWidget(vpnNote(note));
    }
    // Captured by value: `rates` is a local of build and `plan` points into the reply, and a tap
    // comes after build has returned.
    auto *card = new VpnRowCard(content, [plan, rates] { openEditor(plan, rates); });
    card->setObjectName(QStringLiteral("vpnPlan"));
    // The sale state belongs to the spoken name, as in "Pro, On sale", because the badge is a
    // separate widget inside the card.
    card->describe(
        { shown(plan, "name"), onSale ? QStringLiteral("On sale") : QStringLiteral("Off sale") },
        notes);
    return card;
}

} // namespace vpn_plans_tab

VpnPlansTab::VpnPlansTab(QWidget *parent)
    : AsyncValueView<Json>(
        adminVpnPlansProvider, &VpnPlansTab::build, refreshOf(adminVpnPlansProvider), parent)
{
    setObjectName(QStringLiteral("vpnPlans"));
}

VpnPlansTab::~VpnPlansTab() = default;

QWidget *VpnPlansTab::build(const Json &plans)
{
    using namespace vpn_plans_tab;
    const Json &reply = json::object(plans);
    // Holds pointers rather than copies, so they are used only within this call.
    const std::vector<const Json *> list = json::objectList(reply, "data");
    const QStringList products = json::textList(reply, "vantiro_products");
    const Json *found = json::optionalObject(reply, "rates");
    // Without rates the editor gets an empty object, reads both rates as 0 and offers no
    // conversion.
    const Json rates = found ? *found : Json::object();

    // Owns the column until the scroll view takes it. If reading a plan throws midway, the widget
    // is freed together with the cards already added, which are its children.
    auto content = std::make_unique<QWidget>();
    auto *column = new QVBoxLayout(content.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(shopCard(products));
    // An empty list leaves the shop card alone in the column.
    for (const Json *plan : list) {
        column->addWidget(planCard(*plan, rates));
    }
    return new ScrollColumn(content.release());
}
