/*
 * Edits plain text that can be displayed as dots. The base class still does the layout, cursor and
 * scrolling while the text colour is transparent, and paintEvent then adds a dot at each
 * character's place. The document itself is never altered, so toPlainText() works the same in both
 * modes.
 */
#include "features/admin/accounts/masked_text_edit.h"

#include <QFontDatabase>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

MaskedTextEdit::MaskedTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Must be read before setMasked makes the palette's text transparent: the dots are painted in
    // this colour, and unmasking restores it.
    m_textColor = palette().color(QPalette::Text);
    setMasked(true);
}

void MaskedTextEdit::setMasked(bool masked)
{
    m_masked = masked;
    // The letters are laid out as ever, only not drawn: the dots go where they stand.
    QPalette colours = palette();
    colours.setColor(QPalette::Text, masked ? QColor(Qt::transparent) : m_textColor);
    colours.setColor(QPalette::HighlightedText,
        masked ? QColor(Qt::transparent) : colours.color(QPalette::HighlightedText));
    setPalette(colours);
    // An input method could show the text being composed in its own window, outside the reach of
    // the mask.
    setAttribute(Qt::WA_InputMethodEnabled, !masked);
    viewport()->update();
}

void MaskedTextEdit::paintEvent(QPaintEvent *event)
{
    // The base goes first, so the dots lie on top of the background and the selection it paints.
    QPlainTextEdit::paintEvent(event);
    if (!m_masked) {
        return;
    }
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_textColor);
    const qreal radius = fontMetrics().height() / 8.0;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF area = blockBoundingGeometry(block).translated(contentOffset());
        // Blocks run downwards, so the first one below the area to repaint ends the walk.
        if (area.top() > event->rect().bottom()) {
            break;
        }
        const QTextLayout *layout = block.layout();
        // A block's length counts its closing separator: "abc" has length 4 and gets dots at 0, 1
        // and 2, and an empty line gets none.
        for (int at = 0; at < block.length() - 1; ++at) {
            const QTextLine line = layout->lineForTextPosition(at);
            if (!line.isValid()) {
                continue;
            }
            // Halfway between the cursor places on both sides of the character: 8 and 16 put the
            // dot at 12.
            const qreal middle = (line.cursorToX(at) + line.cursorToX(at + 1)) / 2;
            painter.drawEllipse(
                QPointF(area.left() + middle, area.top() + line.y() + line.height() / 2), radius,
                radius);
        }
    }
}

QMimeData *MaskedTextEdit::createMimeDataFromSelection() const
{
    // Nothing leaves a masked secret by copy or drag.
    return m_masked ? new QMimeData : QPlainTextEdit::createMimeDataFromSelection();
}
