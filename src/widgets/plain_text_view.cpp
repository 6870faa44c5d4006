/*
 * Shows read-only, selectable text that wraps to its width and is as tall as the text needs, with
 * both scroll bars off. Each new text gets the line height of the look and new size hints.
 * heightForWidth() measures the text, and the hints and resizeEvent() build on it, so the height
 * follows the width.
 */
#include "widgets/plain_text_view.h"

#include "theme/theme_colors.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

#include <memory>

PlainTextView::PlainTextView(const QString &text, QWidget *parent)
    : PlainTextView(text, Look {}, parent)
{ }

PlainTextView::PlainTextView(const QString &text, Look look, QWidget *parent)
    : QTextEdit(parent)
    , m_look(look)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(
        QStringLiteral("QTextEdit { background: transparent; border: none; padding: 0; }"));
    QFont font
        = m_look.monospace ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : this->font();
    font.setPixelSize(m_look.pixelSize);
    setFont(font);
    QPalette colors = palette();
    colors.setColor(QPalette::Text, ThemeColors::body);
    setPalette(colors);
    setText(text);
}

void PlainTextView::setText(const QString &text)
{
    // The line height is a block format, so it has to be merged again once the new text is in.
    setPlainText(text);
    applyLineHeight();
    updateGeometry();
}

void PlainTextView::applyLineHeight()
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    // Proportional height is in percent: a line height of 1.5 becomes 150.
    format.setLineHeight(m_look.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}

int PlainTextView::heightForWidth(int width) const
{
    // Measured on a copy, because setting a text width on the live document would lay out the
    // shown text again from a const method.
    const std::unique_ptr<QTextDocument> doc(document()->clone());
    doc->setDefaultFont(font());
    const QMargins margins = contentsMargins();
    // Held to 1 or more: a negative text width would mean no wrapping at all.
    doc->setTextWidth(qMax(1, width - margins.left() - margins.right()));
    return qCeil(doc->size().height()) + margins.top() + margins.bottom();
}

QSize PlainTextView::sizeHint() const
{
    const int width = qMax(200, this->width());
    return { width, heightForWidth(width) };
}

QSize PlainTextView::minimumSizeHint() const
{
    return { 0, heightForWidth(qMax(1, width())) };
}

void PlainTextView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // The whole text shows: the view never scrolls, it grows.
    const int wanted = heightForWidth(width());
    // Only a changed height is passed on; otherwise each resize would ask for another layout pass.
    if (wanted != minimumHeight()) {
        setMinimumHeight(wanted);
        updateGeometry();
    }
}
