/*
 * Measures and paints the rows of the notification list. layoutFor is the one place that works out
 * a row's geometry: recordHeight asks it for the height at a given width, and paintRecord asks it
 * again for the rectangles to draw into, so both see the same wrapping. The fonts and text flags
 * used for drawing must therefore match those used for measuring. The delegate keeps no state of
 * its own between calls; a row follows from the notification and the rectangle passed in.
 */
#include "features/notifications/notification_row_delegate.h"

#include "models/member/app_notification.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QPainter>
#include <array>
#include <utility>

namespace notification_row {

constexpr int kAvatar = 40;
constexpr int kAvatarIcon = 20;
constexpr int kGap = 16;
constexpr int kDot = 8;
constexpr int kLineGap = 2;
constexpr int kTitleFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

} // namespace notification_row

// The rectangles are in the coordinates of the content rect given to layoutFor, while height is
// what the row needs, which can be less than that rect's height.
struct NotificationRowDelegate::Layout
{
    QRect avatar;
    QRect title;
    QRect subtitle; // empty without a time
    QRect dot; // empty for a read notification
    int height = 0;
};

NotificationRowDelegate::NotificationRowDelegate(QObject *parent)
    // A one-line row is as tall as a two-line one, so rows with and without a time line up.
    : RecordCardDelegate(
        { .gap = 1, .padX = 16, .padY = 12, .flat = true, .minContentHeight = 48 }, parent)
{ }

QString NotificationRowDelegate::iconFor(const QString &type)
{
    // Tested in this order: "order_payment" is an order.
    static const std::array<std::pair<QLatin1String, QLatin1String>, 6> kIcons { {
        { QLatin1String("order"), QLatin1String("receipt_long_outlined") },
        { QLatin1String("payment"), QLatin1String("payments_outlined") },
        { QLatin1String("subscription"), QLatin1String("autorenew") },
        { QLatin1String("chat"), QLatin1String("chat_bubble_outline") },
        { QLatin1String("message"), QLatin1String("chat_bubble_outline") },
        { QLatin1String("error"), QLatin1String("error_outline") },
    } };
    const QString lower = type.toLower();
    for (const auto &[fragment, icon] : kIcons) {
        // A fragment matches anywhere in the type, whatever the case: "PAYMENT_ERROR" gets the
        // payments icon, since "payment" is tried before "error".
        if (lower.contains(fragment)) {
            return icon;
        }
    }
    return QStringLiteral("notifications_none");
}

NotificationRowDelegate::Layout NotificationRowDelegate::layoutFor(
    const AppNotification &notification, const QRect &content)
{
    using namespace notification_row;
    const bool unread = !notification.read;
    const int textLeft = content.left() + kAvatar + kGap;
    // An unread row gives up room on the right for the dot. In a rect 300 wide at left 0, the text
    // runs from 56 to 275 (220 wide) when unread, and to 299 (244 wide) when read.
    const int textRight = content.right() - (unread ? kDot + kGap : 0);
    const int textWidth = std::max(1, textRight - textLeft + 1);

    const QFontMetrics title(titleFont(unread ? QFont::DemiBold : QFont::Normal));
    // The rectangle is tall enough that only its width limits the wrapping. An empty message still
    // gets the height of one line.
    const int titleHeight = std::max(
        title.boundingRect(QRect(0, 0, textWidth, 1 << 20), kTitleFlags, notification.message)
            .height(),
        title.height());
    int textHeight = titleHeight;
    const int subtitleHeight = QFontMetrics(smallFont()).height();
    if (notification.createdAgo) {
        textHeight += kLineGap + subtitleHeight;
    }

    Layout l;
    l.height = std::max(kAvatar, textHeight);
    // recordHeight passes a rect of height 0, so the needed height stands in for it. When
    // painting, a taller rect centres the parts: a 40-high row in a 48-high rect has its avatar 4
    // below the top.
    const int centreY = content.top() + std::max(content.height(), l.height) / 2;
    l.avatar = QRect(content.left(), centreY - kAvatar / 2, kAvatar, kAvatar);
    l.title = QRect(textLeft, centreY - textHeight / 2, textWidth, titleHeight);
    if (notification.createdAgo) {
        // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1 before the
        // gap.
        l.subtitle = QRect(textLeft, l.title.bottom() + 1 + kLineGap, textWidth, subtitleHeight);
    }
    if (unread) {
        l.dot = QRect(content.right() - kDot + 1, centreY - kDot / 2, kDot, kDot);
    }
    return l;
}

int NotificationRowDelegate::recordHeight(const AppNotification &notification, int width) const
{
    return layoutFor(notification, QRect(0, 0, width, 0)).height;
}

void NotificationRowDelegate::paintRecord(
    QPainter &painter, const QRect &content, const AppNotification &notification) const
{
    using namespace notification_row;
    using C = ThemeColors;
    const Layout l = layoutFor(notification, content);
    const bool unread = !notification.read;

    painter.setPen(Qt::NoPen);
    painter.setBrush(unread ? C::primaryContainer : C::surfaceContainerHighest);
    painter.drawEllipse(l.avatar);
    const QPixmap icon
        = Icons::pixmap(iconFor(notification.type), C::onSurface, kAvatarIcon, pixelRatio(painter));
    const QRect iconRect(0, 0, kAvatarIcon, kAvatarIcon);
    // Lines up the two centres: a 20-wide icon in the 40-wide avatar starts 10 in from its edge.
    painter.drawPixmap(iconRect.translated(l.avatar.center() - iconRect.center()), icon);

    painter.setFont(titleFont(unread ? QFont::DemiBold : QFont::Normal));
    painter.setPen(AppTheme::textColor(AppTheme::TextRole::tileTitle));
    painter.drawText(l.title, kTitleFlags, notification.message);

    if (notification.createdAgo) {
        drawElided(painter, l.subtitle, smallFont(),
            AppTheme::textColor(AppTheme::TextRole::tileSubtitle), *notification.createdAgo);
    }
    if (unread) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(C::primary);
        painter.drawEllipse(l.dot);
    }
}
