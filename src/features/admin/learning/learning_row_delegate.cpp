/*
 * Measures and draws a learning row, and supplies the hit tests behind its buttons. Painting,
 * clicks and tooltips all take the button places from buttonRects, so what is drawn is also what
 * reacts. The functions keep no state between calls, so a caller must pass the same content
 * rectangle for drawing and for hit testing.
 */
#include "features/admin/learning/learning_row_delegate.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_buttons.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace learning_rows {

namespace {

constexpr int kLineGap = 2;
constexpr int kIcon = 22;
constexpr int kTextGap = 8;

// paint steps down by these same amounts, so the two must change together. With a 20 px title and
// 16 px lines, two lines need 20 + 2 * (16 + 2) = 56.
int textHeight(const Row &row)
{
    const int title = QFontMetrics(CardDelegate::titleFont(QFont::DemiBold)).lineSpacing();
    const int line = QFontMetrics(CardDelegate::smallFont()).lineSpacing();
    return title + int(row.lines.size()) * (line + kLineGap);
}

} // namespace

int height(const Row &row)
{
    return std::max(textHeight(row), row.buttons.isEmpty() ? 0 : kIconBox);
}

QList<QRect> buttonRects(const QRect &content, const Row &row)
{
    QList<QRect> rects;
    // QRect::right() is the last pixel inside, so + 1 gives the edge after it. In a 300 x 60
    // content at 0,0 two buttons get x 228 and 264, and y 12.
    int right = content.right() + 1;
    const int top = content.center().y() - kIconBox / 2 + 1;
    // Filled from the right edge inwards; prepending keeps the row's own order.
    for (qsizetype i = row.buttons.size() - 1; i >= 0; --i) {
        rects.prepend(QRect(right - kIconBox, top, kIconBox, kIconBox));
        right -= kIconBox;
    }
    return rects;
}

void paint(QPainter &painter, const QRect &content, const Row &row)
{
    const QList<QRect> rects = buttonRects(content, row);
    const qreal dpr = CardDelegate::pixelRatio(painter);
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QPixmap icon = Icons::pixmap(row.buttons[i].icon, row.buttons[i].color, kIcon, dpr);
        const QRect box = rects[i];
        painter.drawPixmap(
            QRect(box.center().x() - kIcon / 2 + 1, box.center().y() - kIcon / 2 + 1, kIcon, kIcon),
            icon);
    }
    // The first button bounds the text: at x 228 the text ends at 220.
    const int right = rects.isEmpty() ? content.right() : rects.first().left() - kTextGap;
    const int width = std::max(1, right - content.left() + 1);
    int top = content.center().y() - textHeight(row) / 2 + 1;
    const QFont titleFont = CardDelegate::titleFont(QFont::DemiBold);
    const int titleLine = QFontMetrics(titleFont).lineSpacing();
    painter.setFont(titleFont);
    painter.setPen(ThemeColors::onSurface);
    painter.drawText(QRect(content.left(), top, width, titleLine), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont).elidedText(row.title, Qt::ElideRight, width));
    top += titleLine;
    const QFont small = CardDelegate::smallFont();
    const int smallLine = QFontMetrics(small).lineSpacing();
    painter.setFont(small);
    painter.setPen(CardDelegate::smallColor());
    for (const QString &line : row.lines) {
        top += kLineGap;
        painter.drawText(QRect(content.left(), top, width, smallLine),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(small).elidedText(line, Qt::ElideRight, width));
        top += smallLine;
    }
}

QPoint mousePoint(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent *>(event)->position().toPoint();
    default:
        // Other events, such as mouse moves, carry no point here.
        return { -1, -1 };
    }
}

bool isRelease(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease
        && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

bool tip(QHelpEvent *event, QAbstractItemView *view, const QRect &box, const QString &text)
{
    // False lets the caller try the next button.
    if (event->type() != QEvent::ToolTip || text.isEmpty() || !box.contains(event->pos())) {
        return false;
    }
    QToolTip::showText(event->globalPos(), text, view);
    return true;
}

} // namespace learning_rows
