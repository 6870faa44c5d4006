/*
 * Wraps a text by hand and paints it line by line. Both the height and the painting take their
 * lines from linesAt(), so the space asked for matches what is drawn at that width.
 */
#include "widgets/text/clamped_label.h"

#include "widgets/lists/card_delegate.h"

#include <QPainter>

ClampedLabel::ClampedLabel(
    const QString &text, int maxLines, const QFont &font, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(std::max(1, maxLines))
    , m_color(color)
{
    setFont(font);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList ClampedLabel::linesAt(int width) const
{
    return CardDelegate::wrappedLines(m_text, font(), std::max(1, width), m_maxLines);
}

int ClampedLabel::heightForWidth(int width) const
{
    return int(linesAt(width).size()) * fontMetrics().lineSpacing();
}

QSize ClampedLabel::sizeHint() const
{
    const int natural = fontMetrics().horizontalAdvance(m_text);
    // The hint's width is the whole text on one line, but its height is counted at the present
    // width when that is narrower, so wrapped lines get their room.
    const int width = this->width() > 0 ? std::min(this->width(), natural) : natural;
    return { natural, heightForWidth(std::max(1, width)) };
}

QSize ClampedLabel::minimumSizeHint() const
{
    return { 0, m_text.isEmpty() ? 0 : fontMetrics().lineSpacing() };
}

void ClampedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    const QFontMetrics metrics = fontMetrics();
    int top = 0;
    for (const QString &line : linesAt(width())) {
        // drawText() takes the baseline at this point, so the ascent is added to the line's top.
        painter.drawText(QPoint(0, top + metrics.ascent()), line);
        top += metrics.lineSpacing();
    }
}
