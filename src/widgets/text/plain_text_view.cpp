/*
 * Shows a string in a read-only text edit that grows to fit it instead of scrolling down. The
 * constructor settles wrapping, font and colours first, because the text it then sets is measured
 * with them. Setting text and resizing both end in the same fitting step, which raises the minimum
 * height to what a copy of the document needs at the current width.
 */
#include "widgets/text/plain_text_view.h"

#include "theme/theme_colors.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QScrollBar>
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
    setHorizontalScrollBarPolicy(m_look.wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (m_look.wrap) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    } else {
        setLineWrapMode(QTextEdit::NoWrap);
    }
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    QFont font
        = m_look.monospace ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : this->font();
    font.setPixelSize(m_look.pixelSize);
    // The theme sizes every text field's letters; the look's face and size win over it.
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; padding: 0; "
                                 "font-family: \"%1\"; font-size: %2px; }")
                      .arg(font.family())
                      .arg(m_look.pixelSize));
    setFont(font);
    QPalette colors = palette();
    colors.setColor(QPalette::Text, ThemeColors::body);
    setPalette(colors);
    setText(text);
}

void PlainTextView::setText(const QString &text)
{
    setPlainText(text);
    // The line height is a format on the document's blocks, so it goes on after the new text is in
    // and before the height is measured.
    applyLineHeight();
    fitHeight();
}

void PlainTextView::fitHeight()
{
    // The whole text shows: the view never scrolls down, it grows.
    const int wanted = heightForWidth(width());
    // Setting a minimum height can resize the view, which comes back here through resizeEvent; an
    // unchanged height ends that round.
    if (wanted != minimumHeight()) {
        setMinimumHeight(wanted);
        updateGeometry();
    }
}

void PlainTextView::applyLineHeight()
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    // Proportional height is a percentage: a look of 1.5 becomes 150.
    format.setLineHeight(m_look.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}

int PlainTextView::heightForWidth(int width) const
{
    // A copy is laid out, so asking about another width leaves the shown document alone.
    const std::unique_ptr<QTextDocument> doc(document()->clone());
    doc->setDefaultFont(font());
    const QMargins margins = contentsMargins();
    // At least 1, since a negative text width would mean no limit and the text would not wrap.
    const int inner = qMax(1, width - margins.left() - margins.right());
    int bar = 0;
    if (m_look.wrap) {
        doc->setTextWidth(inner);
    } else {
        doc->setTextWidth(-1);
        // Room for the sideways scroll bar only while a line is wider than the view.
        if (doc->idealWidth() > inner) {
            bar = horizontalScrollBar()->sizeHint().height();
        }
    }
    return qCeil(doc->size().height()) + margins.top() + margins.bottom() + bar;
}

QSize PlainTextView::sizeHint() const
{
    const int width = qMax(200, this->width());
    return { width, heightForWidth(width) };
}

QSize PlainTextView::minimumSizeHint() const
{
    // No minimum width, so a layout may narrow the view, but the full text height at the present
    // width is kept.
    return { 0, heightForWidth(qMax(1, width())) };
}

void PlainTextView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    fitHeight();
}
