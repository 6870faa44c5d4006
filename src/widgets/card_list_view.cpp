/*
 * Provides a list view whose rows open through one callback, and the drawing helpers for the cards
 * in it. Mouse clicks and the keyboard both end in m_onOpen, and setting that callback also
 * switches the hover and cursor feedback. The static helpers hold no state: they draw a card's
 * frame, break text into lines and turn a widget into a pixmap.
 */
#include "widgets/card_list_view.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_card.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

CardListView::CardListView(QWidget *parent) : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Texts wrap to the width, so rows are measured again when it changes.
    setResizeMode(QListView::Adjust);
    // The callback is looked up at click time, so it may be set, replaced or cleared after
    // construction.
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && m_onOpen) {
            m_onOpen(index);
        }
    });
}

// An empty function makes the cards inert again: hover tracking stops and the ordinary cursor
// returns.
void CardListView::setOnOpen(std::function<void(const QModelIndex &)> onOpen)
{
    m_onOpen = std::move(onOpen);
    const bool tappable = bool(m_onOpen);
    setMouseTracking(tappable);
    viewport()->setAttribute(Qt::WA_Hover, tappable);
    if (tappable) {
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void CardListView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && currentIndex().isValid() && m_onOpen) {
        // Returning here keeps the base class from also acting on the key. Without a current row
        // or a callback the key goes on to it as usual.
        m_onOpen(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void CardListView::paintCard(QPainter &painter, const QRectF &card, bool hovered, bool focused)
{
    using C = ThemeColors;
    const qreal radius = QuibCard::kRadius;
    QPainterPath shadow;
    // Half a pixel wider than the card on both sides and shifted down: a card from y 0 to 100 gets
    // a shadow from 0.5 to 101.5. The card is filled over it, leaving just a rim.
    shadow.addRoundedRect(card.adjusted(-0.5, 0.5, 0.5, 1.5), radius + 0.5, radius + 0.5);
    painter.fillPath(shadow, C::withOpacity(Qt::black, 0.05));
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, C::background);
    if (hovered) {
        painter.fillPath(shape, C::withOpacity(C::onSurface, 0.04));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(C::outlineVariant, 1));
    // A one-pixel pen straddles its path, so the half-pixel inset keeps the border within the
    // card. The focus ring is two pixels wide and needs an inset of one.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (focused) {
        painter.setPen(QPen(C::focus, 2));
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

QStringList CardListView::wrappedLines(QString text, const QFont &font, int width, int maxLines)
{
    // Line breaks in the text count as spaces, so the width alone decides where lines end.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        const int start = line.textStart();
        // On the last permitted line, all the remaining text is elided, not just what fits. With
        // two lines allowed and a first line of 40 characters out of 100, the second is cut from
        // characters 40 to 99, so the ellipsis appears.
        if (lines.size() == maxLines - 1 && start + line.textLength() < text.size()) {
            lines.append(QFontMetrics(font).elidedText(text.mid(start), Qt::ElideRight, width));
        } else {
            lines.append(text.mid(start, line.textLength()).trimmed());
        }
    }
    layout.endLayout();
    return lines;
}

QPixmap CardListView::render(QWidget &widget, qreal dpr)
{
    // Polishing applies the style and fonts first; otherwise the size hint could be measured with
    // the wrong ones.
    widget.ensurePolished();
    widget.resize(widget.sizeHint());
    // The pixmap is sized in device pixels: a hint of 40 by 20 at ratio 2 gives 80 by 40, which
    // still draws as 40 by 20.
    QPixmap pixmap(widget.size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so uncovered parts stay transparent.
    widget.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    return pixmap;
}
