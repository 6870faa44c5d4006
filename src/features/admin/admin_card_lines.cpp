/*
 * Paints the title and amount lines of a card with CardDelegate's fonts, and measures their
 * heights with those same fonts, so a row sized by the height functions fits what is painted. Each
 * paint function places its right-hand part first and gives the text on the left the width that
 * remains.
 */
#include "features/admin/admin_card_lines.h"

#include "theme/theme_colors.h"
#include "widgets/card_delegate.h"

#include <QFontMetrics>
#include <QPainter>

namespace admin_card_lines {

namespace {

constexpr int kEndGap = 8;

// CardDelegate's drawing helpers are for its subclasses; these lines paint alike by hand.
void drawLine(QPainter &painter, const QRect &area, const QFont &font, const QColor &color,
              const QString &text, Qt::Alignment align = Qt::AlignLeft)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // The text is drawn on a single line and never wraps, so one wider than its area is cut here
    // and ends in an ellipsis.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width());
    painter.drawText(area, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    painter.restore();
}

QFont amountFont()
{
    return CardDelegate::titleFont(QFont::DemiBold);
}

} // namespace

int titleHeight(int badgeHeight)
{
    return qMax(QFontMetrics(CardDelegate::titleFont()).height(), badgeHeight);
}

int paintTitle(QPainter &painter, const QRect &content, const QString &title, const QPixmap &badge)
{
    const QSize badgeSize = CardDelegate::logicalSize(badge);
    const int height = titleHeight(badgeSize.height());
    if (!badge.isNull()) {
        // QRect::right() is left + width - 1, hence the + 1. With content 300 wide from x 0, a
        // badge 60 wide starts at 240 and the title keeps 300 - 68 = 232.
        painter.drawPixmap(QPoint(content.right() + 1 - badgeSize.width(),
                                  content.top() + (height - badgeSize.height()) / 2),
                           badge);
    }
    const int gap = badge.isNull() ? 0 : badgeSize.width() + kEndGap;
    drawLine(painter, QRect(content.left(), content.top(), content.width() - gap, height),
             CardDelegate::titleFont(), ThemeColors::onSurface, title);
    return height;
}

int amountHeight()
{
    return QFontMetrics(amountFont()).height();
}

void paintAmount(QPainter &painter, const QRect &content, int top, const QString &amount,
                 const std::optional<QString> &ago)
{
    const int height = amountHeight();
    int right = content.right();
    if (ago) {
        const int width = CardDelegate::textWidth(CardDelegate::smallFont(), *ago);
        const QRect area(content.right() + 1 - width, top, width, height);
        drawLine(painter, area, CardDelegate::smallFont(), ThemeColors::hint, *ago, Qt::AlignRight);
        // In that same content, an `ago` 50 wide starts at 250, `right` becomes 242 and the amount
        // gets 243 pixels.
        right = area.left() - kEndGap;
    }
    drawLine(painter, QRect(content.left(), top, right - content.left() + 1, height), amountFont(),
             ThemeColors::onSurface, amount);
}

} // namespace admin_card_lines
