/*
 * Shrinks a label's font in proportion when its text is wider than the label. The fit is worked
 * out on each resize from the full size in m_pixelSize, so the text grows back when there is room.
 */
#include "widgets/text/fitting_label.h"

#include "widgets/quib/quib_text.h"

#include <QResizeEvent>
#include <algorithm>

FittingLabel::FittingLabel(
    const QString &text, int pixelSize, QFont::Weight weight, const QColor &color, QWidget *parent)
    : QLabel(parent)
    , m_pixelSize(pixelSize)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    quib::styleText(this, pixelSize, weight, color);
    setText(text);
    setFixedHeight(fontMetrics().height());
}

void FittingLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    QFont font = this->font();
    font.setPixelSize(m_pixelSize);
    const int wide = QFontMetrics(font).horizontalAdvance(text());
    const int room = event->size().width();
    // Text 150 px wide at size 24 in a room of 100 gets 24 * 100 / 150 = 16. The size never falls
    // below 1, as a pixel size must be positive.
    const int size = wide > room && wide > 0 ? std::max(1, m_pixelSize * room / wide) : m_pixelSize;
    if (size != this->font().pixelSize()) {
        font.setPixelSize(size);
        setFont(font);
    }
}
