#include "features/kit/notification_bell.h"

#include "data/member/notifications_repository.h"
#include "features/notifications/notifications_screen.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/pages/navigator.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using C = ThemeColors;

constexpr int kIcon = 24;
constexpr int kBox = 40;
// The badge sits where it sits on a 48-pixel icon button (8 from the top, 6 from the right):
// 4 above the glyph and 6 past its right edge.
constexpr int kBadgeAboveIcon = 4;
constexpr int kBadgePastIcon = 6;
constexpr int kBadgeMin = 16;
constexpr int kBadgePadding = 2;
constexpr int kBadgeFontPixels = 10;

} // namespace

NotificationBell::NotificationBell(QWidget *parent)
    : QToolButton(parent)
    , m_container(&providers())
{
    setObjectName(QStringLiteral("notificationBell"));
    setIcon(Icons::icon(u"notifications_none", C::onSurface, kIcon));
    setIconSize({ kIcon, kIcon });
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Notifications"));
    setAccessibleName(QStringLiteral("Notifications"));
    setFixedSize(kBox, kBox);
    connect(this, &QToolButton::clicked, this, [] {
        // Its own page with a back arrow, even where the menu also offers the screen.
        if (hasAppNavigator()) {
            appNavigator().open(new NotificationsScreen);
        }
    });
    m_list = m_container->listen(notificationsProvider, [this] { sync(); });
    sync();
}

NotificationBell::~NotificationBell() = default;

QString NotificationBell::badgeText(qint64 count)
{
    if (count <= 0) {
        return {};
    }
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

QSize NotificationBell::sizeHint() const
{
    return { kBox, kBox };
}

void NotificationBell::sync()
{
    const AsyncValue<NotificationList> &value = m_container->read(notificationsProvider);
    // A reload keeps the previous list readable, so the count stays until the new one.
    const qint64 count = value.hasValue() ? value.value().unread : 0;
    if (count == m_count) {
        return;
    }
    m_count = count;
    // The count is part of the name: a screen reader says it with the button.
    setAccessibleName(count > 0 ? QStringLiteral("Notifications, %1 unread").arg(badgeText(count))
                                : QStringLiteral("Notifications"));
    update();
}

void NotificationBell::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    const QString text = badgeText(m_count);
    if (text.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    font.setPixelSize(kBadgeFontPixels);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int height = std::max(kBadgeMin, metrics.height() + 2 * kBadgePadding);
    const int width
        = std::max({ kBadgeMin, height, metrics.horizontalAdvance(text) + 2 * kBadgePadding });

    const QRect icon(
        QPoint((this->width() - kIcon) / 2, (this->height() - kIcon) / 2), QSize(kIcon, kIcon));
    const QRect badge(
        icon.right() + 1 + kBadgePastIcon - width, icon.top() - kBadgeAboveIcon, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(C::error);
    painter.drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter.setPen(QColor(Qt::white));
    painter.drawText(badge, Qt::AlignCenter, text);
}
