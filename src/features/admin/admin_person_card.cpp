#include "features/admin/admin_person_card.h"

#include "theme/theme_colors.h"

#include <QFontMetrics>
#include <QPainter>

namespace admin_person_card {

constexpr int kBadgeGap = 8;
constexpr int kEndGap = 12;

QString initialOf(const QString &name)
{
    if (name.isEmpty()) {
        return QStringLiteral("?");
    }
    // A letter outside the basic plane is two code units.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

QRect paintAvatar(QPainter &painter, const QRect &content, const QString &name, const QFont &font)
{
    const QRect avatar(content.left(), content.center().y() - kAvatar / 2, kAvatar, kAvatar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeColors::chipSelected);
    painter.drawEllipse(avatar);
    painter.setFont(font);
    painter.setPen(ThemeColors::navSelected);
    painter.drawText(avatar, Qt::AlignCenter, initialOf(name));
    return avatar;
}

int paintEndBadge(QPainter &painter, const QRect &content, const QPixmap &badge)
{
    const QSize size = badge.deviceIndependentSize().toSize();
    const int left = content.right() + 1 - size.width();
    painter.drawPixmap(QPoint(left, content.center().y() - size.height() / 2), badge);
    return left - 1 - kEndGap;
}

void paintName(QPainter &painter, const QRect &area, const QString &name, const QPixmap &badge)
{
    // Measured with the painter's own metrics, so what is cut is what is drawn.
    const QFontMetrics metrics = painter.fontMetrics();
    int room = area.width();
    if (!badge.isNull()) {
        room -= int(badge.deviceIndependentSize().width()) + kBadgeGap;
    }
    const QString shown = metrics.elidedText(name, Qt::ElideRight, qMax(0, room));
    const QRect nameArea(area.left(), area.top(), qMax(0, room), area.height());
    painter.setPen(ThemeColors::onSurface);
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (!badge.isNull()) {
        const int badgeHeight = int(badge.deviceIndependentSize().height());
        painter.drawPixmap(QPoint(area.left() + metrics.horizontalAdvance(shown) + kBadgeGap,
                               nameArea.center().y() - badgeHeight / 2 + 1),
            badge);
    }
}

} // namespace admin_person_card
