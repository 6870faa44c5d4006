#include "features/admin/admin_person_card.h"

#include "theme/theme_colors.h"

#include <QFontMetrics>
#include <QPainter>

namespace admin_person_card {

constexpr int kBadgeGap = 8;
constexpr int kEndGap = 12;
constexpr int kAvatarGap = 12;
constexpr int kLineGap = 2;

QString initialOf(const QString &name)
{
    if (name.isEmpty()) {
        return QStringLiteral("?");
    }
    // A letter outside the basic plane is two code units.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

int linesHeight(const Card &card)
{
    const int small = QFontMetrics(CardDelegate::smallFont()).height();
    return QFontMetrics(CardDelegate::titleFont()).height()
            + int(card.lines.size()) * (kLineGap + small);
}

int height(const Card &card)
{
    return qMax(card.avatar ? kAvatar : 0, linesHeight(card));
}

QRect paintAvatar(QPainter &painter, const QRect &content, const QString &name)
{
    const QRect avatar(content.left(), content.center().y() - kAvatar / 2, kAvatar, kAvatar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeColors::chipSelected);
    painter.drawEllipse(avatar);
    QFont font = CardDelegate::titleFont(QFont::Bold);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(ThemeColors::navSelected);
    painter.drawText(avatar, Qt::AlignCenter, initialOf(name));
    return avatar;
}

void paint(QPainter &painter, const QRect &content, const Card &card)
{
    int left = content.left();
    if (card.avatar) {
        left = paintAvatar(painter, content, *card.avatar).right() + 1 + kAvatarGap;
    }
    int right = content.right();
    if (!card.endBadge.isNull()) {
        const QSize size = card.endBadge.deviceIndependentSize().toSize();
        const int badgeLeft = content.right() + 1 - size.width();
        painter.drawPixmap(QPoint(badgeLeft, content.center().y() - size.height() / 2),
                           card.endBadge);
        right = badgeLeft - 1 - kEndGap;
    }
    const int width = qMax(1, right - left + 1);

    painter.setFont(CardDelegate::titleFont(QFont::Bold));
    const int titleHeight = painter.fontMetrics().height();
    int y = content.center().y() - linesHeight(card) / 2;
    paintName(painter, QRect(left, y, width, titleHeight), card.title, card.titleBadge);
    y += titleHeight;

    const QFont small = CardDelegate::smallFont();
    const QFontMetrics smallMetrics(small);
    painter.setFont(small);
    for (const Line &line : card.lines) {
        y += kLineGap;
        painter.setPen(line.color);
        painter.drawText(QRect(left, y, width, smallMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         smallMetrics.elidedText(line.text, Qt::ElideRight, width));
        y += smallMetrics.height();
    }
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
