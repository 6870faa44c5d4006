/*
 * Turns one plans reply into a scrolling page: a card about the shop on top, then the plan cards.
 * The view watches the plans provider and calls the static build() with the reply, so the page is
 * made from that reply alone and keeps no state in the tab. Opening a plan hands a copy of it,
 * with the reply's rates, to the editor. The sync button runs its own action and does not touch
 * the plans shown.
 */
#include "features/admin/vpn/plans/vpn_plans_tab.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_card_column.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/vpn/plans/vpn_plan_edit_screen.h"
#include "features/admin/vpn/vpn_texts.h"
#include "theme/theme_colors.h"
#include "widgets/pages/page_scaffold.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace vpn_plans_tab {

// Plan values are optional text; a missing one becomes an empty string, so the texts around it are
// still put together.
QString shown(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// Without products the card only explains where the plans are sold, and has no sync button. With
// products it lists them, joined by commas, and offers the sync.
QWidget *shopCard(const QStringList &products)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (products.isEmpty()) {
        column->addWidget(
            labels::note(QStringLiteral("No Vantiro product of type \"vpn\" yet, so these "
                                        "plans are only sold in the VPN app.")));
    } else {
        column->addWidget(labels::note(QStringLiteral("Sold on Vantiro as ")
            + products.join(QStringLiteral(", "))
            + QStringLiteral(": saving a plan here updates its name, days and TZS price there "
                             "too. Plans off sale or without a TZS price are hidden on Vantiro.")));
        auto *sync = new QuibButton(QStringLiteral("Update Vantiro now"), {},
            QuibVariant::secondary, QStringLiteral("sync"));
        sync->setObjectName(QStringLiteral("syncPlans"));
        // The raw pointer is good during the press, as the button itself is calling. The busy
        // callback can come later, when a reload may have replaced the page, so it goes through a
        // QPointer.
        sync->setOnPressed([button = sync] {
            const QPointer<QuibButton> held(button);
            // Started on the enclosing page, not on the button, which a rebuilt tab would take
            // with it.
            AdminAction(PageScaffold::enclosing(button))
                .busy([held](bool busy) {
                    if (held) {
                        held->setBusy(busy);
                    }
                })
                .send([] { return providers().read(adminVpnRepositoryProvider).syncPlans(); });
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

// Gives two lines, used both on the card and in its text. Code "m1", days "30", 3 devices and
// prices "4.99", "35" and "12000" give "M1 · 30 days · 3 devices" and "$4.99 · ¥35 · TSh 12000".
// Prices are shown as they came, without grouping or rounding.
QStringList notesOf(const VpnPlan &plan)
{
    return { plan.code.toUpper() + QStringLiteral(" · ") + shown(plan.days)
            + QStringLiteral(" days · ") + shown(plan.maxDevices) + QStringLiteral(" devices"),
        QStringLiteral("$") + shown(plan.priceUsd) + QStringLiteral(" · ¥") + shown(plan.priceCny)
            + QStringLiteral(" · TSh ") + shown(plan.priceTzs) };
}

void openEditor(const VpnPlan &plan, const VpnRates &rates)
{
    // Nothing to load when it closes: a save reloads the plans itself.
    openThenRefresh(new VpnPlanEditScreen(plan, rates), std::vector<Invalidation>());
}

// Shared by the badge and the card's text, so the two cannot differ.
QString saleOf(const VpnPlan &plan)
{
    return plan.isActive ? QStringLiteral("On sale") : QStringLiteral("Off sale");
}

QWidget *planCards(const std::vector<VpnPlan> &plans, const VpnRates &rates)
{
    using Delegate = AdminCardDelegate<VpnPlan>;
    auto *delegate = new Delegate(
        { .title = [](const VpnPlan &plan) { return shown(plan.name); },
            .cornerBadge =
                [](const VpnPlan &plan) {
                    return Delegate::Badge::of(saleOf(plan),
                        plan.isActive ? QuibAppearance::success : QuibAppearance::neutral);
                },
            .subtitle =
                [](const VpnPlan &plan) {
                    QList<admin_person_card::Line> lines;
                    for (const QString &note : notesOf(plan)) {
                        lines.append({ note, CardDelegate::smallColor() });
                    }
                    return lines;
                } },
        Delegate::columnFrame(12));
    // Joins name, sale state and both notes with commas, so the text carries what the card paints,
    // including the state that the badge also shows by colour.
    auto *cards = new AdminCardColumn<VpnPlan>(plans, delegate, [](const VpnPlan &plan) {
        return (QStringList { shown(plan.name), saleOf(plan) } + notesOf(plan))
            .join(QStringLiteral(", "));
    });
    cards->setObjectName(QStringLiteral("vpnPlans"));
    cards->setAccessibleName(QStringLiteral("Plans"));
    // The rates are copied because the reply is only a reference during build(), while a card may
    // be opened much later.
    cards->setOnOpen([cards, rates](const QModelIndex &index) {
        // An invalid index has row -1, so the sign is tested before the cast to an unsigned size.
        // The upper bound keeps at() within the records.
        if (index.row() >= 0 && std::size_t(index.row()) < cards->records().size()) {
            openEditor(cards->records().at(std::size_t(index.row())), rates);
        }
    });
    return cards;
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

    // Held by a unique_ptr until the scroll column takes it, so an exception while the cards are
    // built frees the widget and the children it has by then.
    auto content = std::make_unique<QWidget>();
    auto *column = new QVBoxLayout(content.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(shopCard(plans.vantiroProducts));
    // With no plans the page is the shop card alone.
    if (!plans.plans.empty()) {
        column->addWidget(planCards(plans.plans, plans.rates));
    }
    return new ScrollColumn(content.release());
}
