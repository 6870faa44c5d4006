/*
 * Sets up a text edit as a frameless, transparent block whose height follows its content. The
 * constructor applies fonts, margin and colours before showText(), since the height is measured
 * from the laid-out text. Both showText() and resizeEvent() end in fitHeight(), which fixes the
 * widget's height and so makes a vertical scroll bar needless.
 */
#include "widgets/monospace_text_view.h"

#include "theme/theme_colors.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <cmath>

MonospaceTextView::MonospaceTextView(const QString &text, QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("monospaceText"));
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QTextEdit::NoWrap);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(kPixelSize);
    // Over the theme's text fields: no field frame, and the small fixed-width face.
    setStyleSheet(QStringLiteral("MonospaceTextView { border: none; padding: 0; background: "
                                 "transparent; font-family: \"%1\"; font-size: %2px; }")
                          .arg(mono.family())
                          .arg(kPixelSize));
    setFont(mono);
    document()->setDefaultFont(mono);
    // Without a margin the document's height is that of its lines alone.
    document()->setDocumentMargin(0);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, ThemeColors::body);
    setPalette(colours);
    viewport()->setAutoFillBackground(false);
    showText(text);
}

void MonospaceTextView::showText(const QString &text)
{
    setPlainText(text);
    QTextCursor all(document());
    // New text comes in fresh blocks, so the line spacing is applied to the whole document each
    // time.
    all.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setLineHeight(kLineHeight, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(spaced);
    fitHeight();
}

void MonospaceTextView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void MonospaceTextView::fitHeight()
{
    QTextDocument *text = document();
    // Rounded up so that the last line is not cut: 90.4 becomes 91.
    const int lines = int(std::ceil(text->size().height()));
    // Room for the sideways scroll bar only while a line is wider than the view.
    const bool wide = text->idealWidth() > viewport()->width();
    const int bar = wide ? horizontalScrollBar()->sizeHint().height() : 0;
    const int height = lines + 2 * frameWidth() + bar;
    // A new height can lead back here through resizeEvent(); the check ends that once it fits. The
    // minimum is compared too, as a matching height may not be fixed yet.
    if (height != this->height() || minimumHeight() != height) {
        setFixedHeight(height);
    }
}
