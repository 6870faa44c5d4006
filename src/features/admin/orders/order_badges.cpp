/*
 * Turns an order's status and product kind into the look of its badges. statusLookOf() settles
 * word, label and appearance in one place, and orderStatusBadge() builds a widget from that
 * result, so code that paints pictures can share the same decision. The functions keep no state.
 */
#include "features/admin/orders/order_badges.h"

#include "models/admin/admin_order.h"
#include "widgets/quib/quib_badge.h"

namespace order_badges {

StatusLook statusLookOf(const AdminOrder &order)
{
    // The display word wins over the plain status, and the appearance follows whichever was taken:
    // status "paid" with display status "renewed" gives info, not success.
    const QString word = order.displayStatus.value_or(order.status.text);
    return { word, order.displayStatusLabel, appearanceOfWord(word) };
}

QuibAppearance appearanceOfWord(const QString &word)
{
    if (word == QLatin1String("active") || word == QLatin1String("confirmed")
        || word == QLatin1String("paid")) {
        return QuibAppearance::success;
    }
    if (word == QLatin1String("pending")) {
        return QuibAppearance::warning;
    }
    if (word == QLatin1String("renewed")) {
        return QuibAppearance::info;
    }
    if (word == QLatin1String("expired") || word == QLatin1String("rejected")
        || word == QLatin1String("cancelled")) {
        return QuibAppearance::danger;
    }
    return QuibAppearance::neutral;
}

// An order without a kind equals none of the words and ends neutral, as an unknown kind does.
QuibAppearance typeAppearance(const std::optional<QString> &kind)
{
    if (kind == QLatin1String("software")) {
        return QuibAppearance::info;
    }
    if (kind == QLatin1String("vpn")) {
        return QuibAppearance::success;
    }
    if (kind == QLatin1String("tool")) {
        return QuibAppearance::warning;
    }
    return QuibAppearance::neutral;
}

QWidget *orderStatusBadge(const AdminOrder &order, QWidget *parent)
{
    const StatusLook look = statusLookOf(order);
    // The two badge classes differ, so the cast gives both branches the common type QWidget *.
    QWidget *badge = look.label
        ? static_cast<QWidget *>(new QuibBadge(*look.label, look.appearance, parent))
        : new QuibStatusBadge(look.word, parent);
    badge->setObjectName(QStringLiteral("orderStatus"));
    return badge;
}

} // namespace order_badges
