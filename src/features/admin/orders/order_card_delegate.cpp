/*
 * Measures and paints an order's card by hand, from badge pictures and lines of text.
 * recordHeight() and paintRecord() walk through the same blocks in the same order, and both leave
 * the wrapping of badges to placeBadges(). A change to a gap, font or block in one must be made in
 * the other, or the content no longer fits the height reserved for it.
 */
#include "features/admin/orders/order_card_delegate.h"

#include "features/admin/admin_card_lines.h"
#include "features/admin/orders/order_badges.h"
#include "widgets/quib/quib_badge.h"

#include <QFontMetrics>
#include <QPainter>

namespace order_card_delegate {

constexpr int kLineGap = 6;
constexpr int kBadgeGap = 6;

} // namespace order_card_delegate

OrderCardDelegate::OrderCardDelegate(QObject *parent)
    : RecordCardDelegate<AdminOrder>(Frame{.gap = 8, .padX = 16, .padY = 14}, parent)
{
}

QList<OrderCardDelegate::Badge> OrderCardDelegate::badgesOf(const AdminOrder &order)
{
    QList<Badge> badges;
    if (order.typeLabel) {
        badges.append({*order.typeLabel, order_badges::typeAppearance(order.kind)});
    }
    if (order.isRenewal) {
        badges.append({QStringLiteral("Renewal"), QuibAppearance::info});
    }
    if (order.plan) {
        badges.append({*order.plan, QuibAppearance::neutral});
    }
    return badges;
}

QPixmap OrderCardDelegate::statusPicture(const AdminOrder &order, qreal dpr) const
{
    const order_badges::StatusLook look = order_badges::statusLookOf(order);
    return look.label ? badge(*look.label, look.appearance, dpr) : statusBadge(look.word, dpr);
}

QList<QPixmap> OrderCardDelegate::badgePictures(const AdminOrder &order, qreal dpr) const
{
    QList<QPixmap> pictures;
    for (const Badge &each : badgesOf(order)) {
        const QPixmap picture = badge(each.text, each.appearance, dpr);
        // Null pictures are dropped here, so placeBadges() leaves no gap for them and its places
        // match this list index by index.
        if (!picture.isNull()) {
            pictures.append(picture);
        }
    }
    return pictures;
}

// Fills rows from left to right and starts a new one when the next badge would pass `width`.
// Badges 80, 70 and 60 wide and 20 high in a width of 200 land at x 0 and 86; the third would end
// at 222, so it goes to (0, 26), and the height returned is 46. `places` may be null when just the
// height is wanted.
int OrderCardDelegate::placeBadges(const QList<QPixmap> &badges, QPoint origin, int width,
                                   QList<QPoint> *places) const
{
    using namespace order_card_delegate;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const QPixmap &picture : badges) {
        const QSize size = logicalSize(picture);
        // The x > 0 test keeps a badge wider than the whole row on the row it starts, rather than
        // leaving an empty row above it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + kBadgeGap;
            rowHeight = 0;
        }
        if (places) {
            places->append(origin + QPoint(x, y));
        }
        x += size.width() + kBadgeGap;
        rowHeight = qMax(rowHeight, size.height());
    }
    return badges.isEmpty() ? 0 : y + rowHeight;
}

int OrderCardDelegate::recordHeight(const AdminOrder &order, int width) const
{
    using namespace order_card_delegate;
    const int title = admin_card_lines::titleHeight(logicalSize(statusPicture(order, 1.0)).height());
    const int badges = placeBadges(badgePictures(order, 1.0), {}, width, nullptr);
    // The gap before the badges counts only when there are some. With a title of 20, badges of 46,
    // small text of 16 and an amount of 18, the height is 20 + 52 + 6 + 16 + 6 + 18 = 118; without
    // badges it is 66.
    return title + (badges > 0 ? kLineGap + badges : 0) + kLineGap
            + QFontMetrics(smallFont()).height() + kLineGap + admin_card_lines::amountHeight();
}

void OrderCardDelegate::paintRecord(QPainter &painter, const QRect &content,
                                    const AdminOrder &order) const
{
    using namespace order_card_delegate;
    const qreal dpr = pixelRatio(painter);
    int top = content.top()
            + admin_card_lines::paintTitle(painter, content, order.title, statusPicture(order, dpr));

    const QList<QPixmap> badges = badgePictures(order, dpr);
    QList<QPoint> places;
    const int badgesHeight = placeBadges(badges, QPoint(content.left(), top + kLineGap),
                                         content.width(), &places);
    for (qsizetype i = 0; i < badges.size(); ++i) {
        painter.drawPixmap(places.at(i), badges.at(i));
    }
    // Without badges `top` stays put, which matches the gap left out in recordHeight().
    if (badgesHeight > 0) {
        top += kLineGap + badgesHeight;
    }

    top += kLineGap;
    const int smallHeight = QFontMetrics(smallFont()).height();
    drawElided(painter, QRect(content.left(), top, content.width(), smallHeight), smallFont(),
               smallColor(), order.customerName + QStringLiteral(" · ") + order.orderNumber);
    top += smallHeight + kLineGap;
    admin_card_lines::paintAmount(painter, content, top, order.amountLabel, order.createdAgo);
}
