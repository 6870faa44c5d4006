/*
 * Stacks a caption, a plain-text input and an error line, and keeps the input as tall as its text
 * within the line limits. Changes of the document's size arrive by signal and changes of font or
 * style through the event filter; both end in fitHeight(), which fixes the input's height. The
 * error state lives in the error label and in the input's "error" property, and setError() and
 * clearError() change the two together.
 */
#include "features/profile/text_area_field.h"

#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_text.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

TextAreaField::TextAreaField(const QString &caption, int minLines, int maxLines, QWidget *parent)
    : QWidget(parent),
      m_caption(new QLabel(caption, this)),
      m_input(new QPlainTextEdit(this)),
      m_error(new QLabel(this)),
      m_minLines(std::max(1, minLines)),
      m_maxLines(std::max(minLines, maxLines))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The same caption and error looks as FormField, so both kinds line up in one form.
    m_caption->setTextFormat(Qt::PlainText);
    quib::styleText(m_caption, 13, QFont::Medium, ThemeColors::body);
    // With a buddy set, an & in the caption marks a shortcut key that moves the focus to the
    // input.
    m_caption->setBuddy(m_input);
    layout->addWidget(m_caption);
    layout->addSpacing(6);

    m_input->setAccessibleName(caption);
    // Tab leaves the field, as in a single-line input, instead of typing a tab character.
    m_input->setTabChangesFocus(true);
    m_input->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The plain-text layout measures the document in lines, wrapped lines included.
    connect(m_input->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this, &TextAreaField::fitHeight);
    m_input->installEventFilter(this);
    layout->addWidget(m_input);

    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(12, 4, 0, 0);
    quib::styleText(m_error, 12, QFont::Normal, ThemeColors::error);
    m_error->hide();
    layout->addWidget(m_error);

    // Sets the starting height, since the signal reports only later changes of size.
    fitHeight();
}

QString TextAreaField::text() const
{
    return m_input->toPlainText();
}

void TextAreaField::setText(const QString &text)
{
    m_input->setPlainText(text);
}

void TextAreaField::setError(const QString &text)
{
    // An empty message counts as no error, so hasError() is not true over a blank line.
    if (text.isEmpty()) {
        clearError();
        return;
    }
    m_error->setText(text);
    m_error->show();
    m_input->setAccessibleDescription(text);
    // A second message replacing the first finds the property already set and does not apply the
    // style again.
    if (!m_input->property("error").toBool()) {
        AppTheme::setStyleProperty(m_input, "error", true);
    }
}

void TextAreaField::clearError()
{
    m_error->clear();
    m_error->hide();
    m_input->setAccessibleDescription(QString());
    if (m_input->property("error").toBool()) {
        AppTheme::setStyleProperty(m_input, "error", false);
    }
}

QString TextAreaField::error() const
{
    return m_error->text();
}

bool TextAreaField::hasError() const
{
    // isVisible() would be false while the form itself is not yet shown, even with an error set;
    // isHidden() looks only at the label's own state.
    return !m_error->isHidden();
}

bool TextAreaField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input
        && (event->type() == QEvent::Polish || event->type() == QEvent::FontChange
            || event->type() == QEvent::StyleChange)) {
        fitHeight();
    }
    // The event is only observed here; the input still has to receive it.
    return QWidget::eventFilter(watched, event);
}

void TextAreaField::fitHeight()
{
    const int lines = int(m_input->document()->documentLayout()->documentSize().height());
    // With limits of 3 and 8, one line of text gives 3, five give 5, and twenty give 8 with a
    // scroll bar.
    const int shown = std::clamp(lines, m_minLines, m_maxLines);
    // Five lines of 18 pixels, a document margin of 4 and a frame of 1 give 90 + 8 + 2 = 100.
    const int height = shown * m_input->fontMetrics().lineSpacing()
            + int(2 * m_input->document()->documentMargin()) + 2 * m_input->frameWidth();
    // Leaving an already correct height alone stops needless layout rounds, as a resize can rewrap
    // the text and lead back here. The minimum is tested too, because a height that matches by
    // chance has not been fixed yet.
    if (m_input->height() != height || m_input->minimumHeight() != height) {
        m_input->setFixedHeight(height);
    }
}
