/*
 * Shows the whole VPN overview from one reply. The base view is given adminVpnOverviewProvider and
 * the static build, which stacks the error banner, the figures from statsSection and the order
 * cards. The delegate of the cards and their column need each other, so they are linked through a
 * shared weak pointer. A retry sends the order's id to the repository and names the same provider
 * for refresh, so the page is built from a new reply.
 */
#include "features/admin/vpn/vpn_overview_tab.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/vpn/vpn_overview_stats.h"
#include "features/admin/vpn/vpn_texts.h"
#include "theme/theme_colors.h"
#include "widgets/pages/page_scaffold.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/prompts/banner.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace vpn_overview_tab {

const QString kRetry = QStringLiteral("Retry activation");

// The order of the tests matters: an activated order is Active whatever its status says, and a
// confirmed one that is not activated was paid for but has no VPN yet.
admin_person_card::Badge badgeOf(const VpnOrder &order)
{
    using Badge = admin_person_card::Badge;
    if (order.activated) {
        return Badge::of(QStringLiteral("Active"), QuibAppearance::success);
    }
    if (order.status.is(VpnOrderStatus::Confirmed)) {
        return Badge::of(QStringLiteral("Not activated"), QuibAppearance::danger);
    }
    return Badge::of(QStringLiteral("Waiting for payment"), QuibAppearance::neutral);
}

QList<admin_person_card::Line> linesOf(const VpnOrder &order)
{
    const QColor grey = CardDelegate::smallColor();
    QList<admin_person_card::Line> lines { { order.customerEmail, grey },
        { order.plan + QStringLiteral(" (") + order.planCode + u')', grey } };
    // An active order whose expiry was not sent keeps to the two grey lines.
    if (order.activated && order.expiresAt.sent) {
        lines.append({ QStringLiteral("Until ") + vpnDate(order.expiresAt), grey });
    }
    const bool paid = order.status.is(VpnOrderStatus::Confirmed);
    // The reason shows for orders whose badge says "Not activated", and just when there is one,
    // for example "Timeout (3 attempts)".
    if (!order.activated && paid && order.activationError) {
        lines.append({ *order.activationError + QStringLiteral(" (") + order.activationAttempts
                + QStringLiteral(" attempts)"),
            ThemeColors::error });
    }
    return lines;
}

// The id is taken by value because the coroutine may outlive the row it came from.
QCoro::Task<QString> retry(VpnId orderId)
{
    // Read here, so an order without a numeric id fails as the action, not as the page.
    const qint64 id = orderId.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).retryOrder(id);
}

} // namespace vpn_overview_tab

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
    // The error and the figures are tested apart, so a reply with both shows the banner above the
    // tiles.
    if (error) {
        // The server's word about its own trouble.
        auto *box = new Banner(*error, ThemeColors::warningBackground, ThemeColors::warningText);
        box->setObjectName(QStringLiteral("vpnErrorBox"));
        column->addWidget(box);
    }
    if (overview.stats) {
        for (QWidget *part : statsSection(*overview.stats, overview.rates)) {
            column->addWidget(part);
        }
    }
    column->addWidget(new QuibSectionLabel(QStringLiteral("VPN orders paid on Vantiro")));
    if (!overview.orders.empty()) {
        column->addWidget(orderCards(overview.orders, overview.canManage));
    } else {
        column->addWidget(labels::note(QStringLiteral("No VPN orders yet.")));
    }
    return new ScrollColumn(content.release());
}

AdminCardColumn<VpnOrder> *VpnOverviewTab::orderCards(
    const std::vector<VpnOrder> &orders, bool canManage)
{
    using namespace vpn_overview_tab;
    using Delegate = AdminCardDelegate<VpnOrder>;
    // The delegate comes before its column; the overview loaded again replaces both.
    auto cards = std::make_shared<QPointer<AdminCardColumn<VpnOrder>>>();
    // The lambdas share one QPointer, which is empty until the column is put into it at the end.
    // It does not keep the column alive, so a press after the column is gone finds null and does
    // nothing.
    auto *delegate = new Delegate(
        { .title = [](const VpnOrder &order) { return QStringLiteral("#") + order.orderNumber; },
            .cornerBadge = [](const VpnOrder &order) { return badgeOf(order); },
            .subtitle = &linesOf,
            .buttons = [canManage, cards](const VpnOrder &order) -> QList<Delegate::Button> {
                if (!canManage || !order.canRetry) {
                    return {};
                }
                // While there is no column yet the row counts as free; later a running action on
                // the same id disables the button.
                const bool free = !(*cards && (*cards)->isRowBusy(order.id.text));
                return { { kRetry,
                    { kRetry, QStringLiteral("refresh"), card_buttons::Style::outlined, free } } };
            },
            .onButton =
                [cards](const VpnOrder &order, const QString &) {
                    if (AdminCardColumn<VpnOrder> *column = *cards) {
                        // The action runs under order.id.text, the key that isRowBusy is asked for
                        // above; the two must stay the same.
                        column->busyRows()
                            .action(PageScaffold::enclosing(column), order.id.text)
                            .refresh({ adminVpnOverviewProvider })
                            .send([id = order.id] { return retry(id); });
                    }
                } },
        Delegate::columnFrame(12));
    // Builds the spoken text from the same helpers as the card, so what is heard follows what is
    // seen: "#1042, Not activated" and then each line.
    auto *column = new AdminCardColumn<VpnOrder>(orders, delegate, [](const VpnOrder &order) {
        QStringList words { QStringLiteral("#") + order.orderNumber, badgeOf(order).text };
        for (const admin_person_card::Line &line : linesOf(order)) {
            words << line.text;
        }
        return words.join(QStringLiteral(", "));
    });
    column->setObjectName(QStringLiteral("vantiroOrders"));
    column->setAccessibleName(QStringLiteral("VPN orders paid on Vantiro"));
    *cards = column;
    return column;
}
