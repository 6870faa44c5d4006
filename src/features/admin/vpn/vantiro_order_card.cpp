/*
 * Lays out one shop order as a card: number and state on top, then customer and plan, then lines
 * that depend on the state. Two facts, whether the order is activated and whether it is paid,
 * choose both the badge and the extra lines, so these agree with each other. A retry runs as an
 * action on the page and refreshes the overview.
 */
#include "features/admin/vpn/vantiro_order_card.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantiro_order_card {

struct Badge
{
    QString text;
    QuibAppearance appearance;
};

// Activation is tested first, so an activated order reads "Active" whatever its payment status. Of
// the rest, a paid one reads "Not activated" in the danger look, since the customer has paid and
// has nothing yet, and an unpaid one is merely waiting.
Badge badgeOf(bool activated, bool paid)
{
    if (activated) {
        return { QStringLiteral("Active"), QuibAppearance::success };
    }
    if (paid) {
        return { QStringLiteral("Not activated"), QuibAppearance::danger };
    }
    return { QStringLiteral("Waiting for payment"), QuibAppearance::neutral };
}

QCoro::Task<QString> retry(VpnId orderId)
{
    // Read here, so an order without a numeric id fails as the action, not as the page.
    const qint64 id = orderId.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).retryOrder(id);
}

} // namespace vantiro_order_card

VantiroOrderCard::VantiroOrderCard(const VpnOrder &order, bool canManage, QWidget *parent)
    : QuibCard(new QWidget, 16, {}, false, parent)
{
    using namespace vantiro_order_card;
    const bool activated = order.activated;
    // Only Confirmed counts as paid; any other status falls under "Waiting for payment" unless the
    // order is activated.
    const bool paid = order.status.is(VpnOrderStatus::Confirmed);
    const Badge badge = badgeOf(activated, paid);

    // child() is the empty widget handed to the base above; the layout fills it afterwards.
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(labels::styled(QStringLiteral("#") + order.orderNumber,
                          { 14, QFont::Bold, ThemeColors::onSurface }),
        1);
    header->addWidget(new QuibBadge(badge.text, badge.appearance), 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(vpnNote(order.customerEmail));
    column->addWidget(vpnNote(order.plan + QStringLiteral(" (") + order.planCode + u')'));
    // The end is shown only for an activated order whose reply sent one.
    if (activated && order.expiresAt.sent) {
        column->addWidget(vpnNote(QStringLiteral("Until ") + vpnDate(order.expiresAt)));
    }
    // Limited to the case badged "Not activated", so an error left on an order that has since been
    // activated is not shown. An error "Timeout" after 3 attempts reads "Timeout (3 attempts)".
    if (!activated && paid && order.activationError) {
        QLabel *line = vpnNote(*order.activationError + QStringLiteral(" (")
                + order.activationAttempts + QStringLiteral(" attempts)"),
            ThemeColors::error);
        line->setObjectName(QStringLiteral("activationError"));
        column->addWidget(line);
    }
    // Needs both the viewer's right to manage and the order's own word that it can be retried; the
    // badge's state is not consulted.
    if (canManage && order.canRetry) {
        auto *retryRow = new QHBoxLayout;
        m_retry = new QuibButton(QStringLiteral("Retry activation"), {}, QuibVariant::secondary,
            QStringLiteral("refresh"));
        m_retry->setObjectName(QStringLiteral("retryActivation"));
        // The order is copied, as the constructor's reference may be gone by the time of the
        // press.
        m_retry->setOnPressed([button = m_retry, order] {
            // Owned by the screen: the overview it loads again replaces this card.
            AdminAction(vpnPageOf(button))
                .busy(vpn_card::busyOf(button))
                .refresh({ adminVpnOverviewProvider })
                .send([id = order.id] { return vantiro_order_card::retry(id); });
        });
        retryRow->addWidget(m_retry);
        retryRow->addStretch(1);
        column->addLayout(retryRow);
    }
}
