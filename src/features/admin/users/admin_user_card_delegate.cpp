#include "features/admin/users/admin_user_card_delegate.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

#include <QFontMetrics>
#include <QPainter>

namespace admin_user_card_delegate {

constexpr int kGap = 12;
constexpr int kLineGap = 2;

} // namespace admin_user_card_delegate

AdminUserCardDelegate::AdminUserCardDelegate(QObject *parent)
    : RecordCardDelegate<AdminUser>(Frame{.gap = 8, .padX = 16, .padY = 12}, parent)
{
}

QString AdminUserCardDelegate::initialOf(const QString &name)
{
    if (name.isEmpty()) {
        return QStringLiteral("?");
    }
    // A letter outside the basic plane is two code units.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

int AdminUserCardDelegate::recordHeight(const AdminUser &, int) const
{
    using namespace admin_user_card_delegate;
    const int lines = QFontMetrics(titleFont()).height() + kLineGap
            + QFontMetrics(smallFont()).height();
    return qMax(kAvatar, lines);
}

void AdminUserCardDelegate::paintRecord(QPainter &painter, const QRect &content,
                                        const AdminUser &user) const
{
    using namespace admin_user_card_delegate;
    using C = ThemeColors;
    const qreal dpr = pixelRatio(painter);

    const QRect avatar(content.left(), content.center().y() - kAvatar / 2, kAvatar, kAvatar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(C::chipSelected);
    painter.drawEllipse(avatar);
    QFont initialFont = titleFont(QFont::Bold);
    initialFont.setPixelSize(16);
    painter.setFont(initialFont);
    painter.setPen(C::navSelected);
    painter.drawText(avatar, Qt::AlignCenter, initialOf(user.name));

    int right = content.right();
    if (user.isSuspended()) {
        const QPixmap badge = statusBadge(user.status, dpr);
        const QSize size = badge.deviceIndependentSize().toSize();
        right -= size.width();
        painter.drawPixmap(QPoint(right + 1, content.center().y() - size.height() / 2), badge);
        right -= kGap;
    }

    const int left = avatar.right() + 1 + kGap;
    // Measured with the painter's own metrics, so what is cut is what is drawn.
    painter.setFont(titleFont(QFont::Bold));
    const QFontMetrics nameMetrics = painter.fontMetrics();
    const int linesHeight = nameMetrics.height() + kLineGap + QFontMetrics(smallFont()).height();
    const int top = content.center().y() - linesHeight / 2;

    QPixmap adminBadge;
    int room = right - left + 1;
    if (user.isAdmin) {
        adminBadge = widgetPicture(QStringLiteral("adminBadge"), dpr, [] {
            return std::make_unique<QuibBadge>(QStringLiteral("Admin"), QuibAppearance::info);
        });
        room -= int(adminBadge.deviceIndependentSize().width()) + 8;
    }
    const QString name = nameMetrics.elidedText(user.name, Qt::ElideRight, qMax(0, room));
    const QRect nameArea(left, top, qMax(0, room), nameMetrics.height());
    painter.setPen(C::onSurface);
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (!adminBadge.isNull()) {
        const int badgeHeight = int(adminBadge.deviceIndependentSize().height());
        painter.drawPixmap(QPoint(left + nameMetrics.horizontalAdvance(name) + 8,
                                  nameArea.center().y() - badgeHeight / 2 + 1),
                           adminBadge);
    }
    drawElided(painter,
               QRect(left, top + nameMetrics.height() + kLineGap, right - left + 1,
                     QFontMetrics(smallFont()).height()),
               smallFont(), C::secondary, user.email);
}
