/*
 * Describes an order's card as data for AdminCardDelegate: shape() hands over member pointers and
 * small functions that the delegate can apply to an order, and badgesOf() supplies the second
 * line. Colours come from order_badges, which keeps them in step with the status badge widget.
 */
#include "features/admin/orders/order_card.h"

#include "features/admin/orders/order_badges.h"
#include "widgets/quib/quib_badge.h"

namespace order_card {

using Badge = admin_person_card::Badge;

QList<Badge> badgesOf(const AdminOrder &order)
{
    QList<Badge> badges;
    // The label decides whether there is a type badge; the kind only picks its colour, so a label
    // without a kind still shows, in neutral.
    if (order.typeLabel) {
        badges.append(Badge::of(*order.typeLabel, order_badges::typeAppearance(order.kind)));
    }
    if (order.isRenewal) {
        badges.append(Badge::of(QStringLiteral("Renewal"), QuibAppearance::info));
    }
    if (order.plan) {
        badges.append(Badge::of(*order.plan, QuibAppearance::neutral));
    }
    return badges;
}

AdminCardDelegate<AdminOrder>::Shape shape()
{
    return { .title = &AdminOrder::title,
        .cornerBadge = [](const AdminOrder &order) -> std::optional<Badge> {
            // Follows the same rule as orderStatusBadge(): the server's label if there is one,
            // else the status badge of the word.
            const order_badges::StatusLook look = order_badges::statusLookOf(order);
            return look.label ? Badge::of(*look.label, look.appearance) : Badge::status(look.word);
        },
        .badges = &badgesOf,
        .subtitle =
            [](const AdminOrder &order) {
                return QList<admin_person_card::Line> { { order.customerName + QStringLiteral(" · ")
                        + order.orderNumber,
                    CardDelegate::smallColor() } };
            },
        .amount = &AdminOrder::amountLabel,
        .ago = &AdminOrder::createdAgo };
}

} // namespace order_card
