/*
 * Stacks a caption, an input and an error label, and keeps the error state in step across them.
 * That state lives in the label's text and hidden flag, the input's accessible description and its
 * "error" property, so it should change only through setError() and clearError().
 */
#include "widgets/form_field.h"

#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FormField::FormField(const QString &caption, QWidget *parent)
    : QWidget(parent),
      m_caption(new QLabel(caption, this)),
      m_input(new QLineEdit(this)),
      m_error(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_caption->setTextFormat(Qt::PlainText);
    quib::styleText(m_caption, 13, QFont::Medium, ThemeColors::body);
    m_caption->setBuddy(m_input);
    layout->addWidget(m_caption);
    layout->addSpacing(6);

    m_input->setAccessibleName(caption);
    layout->addWidget(m_input);

    // Messages are shown literally, even if they contain markup.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(12, 4, 0, 0);
    quib::styleText(m_error, 12, QFont::Normal, ThemeColors::error);
    m_error->hide();
    layout->addWidget(m_error);
}

QString FormField::text() const
{
    return m_input->text();
}

void FormField::setText(const QString &text)
{
    m_input->setText(text);
}

void FormField::setError(const QString &text)
{
    // An empty message means no error, so callers can pass a validation result straight in.
    if (text.isEmpty()) {
        clearError();
        return;
    }
    m_error->setText(text);
    m_error->show();
    m_input->setAccessibleDescription(text);
    // The property is touched only when the state flips; a second message just replaces the text.
    // An unset property reads as false.
    if (!m_input->property("error").toBool()) {
        AppTheme::setStyleProperty(m_input, "error", true);
    }
}

void FormField::clearError()
{
    m_error->clear();
    m_error->hide();
    m_input->setAccessibleDescription(QString());
    if (m_input->property("error").toBool()) {
        AppTheme::setStyleProperty(m_input, "error", false);
    }
}

QString FormField::error() const
{
    return m_error->text();
}

bool FormField::hasError() const
{
    // isVisible() would be false while a parent is hidden; isHidden() reports the label's own
    // flag, so the answer holds before the form is shown.
    return !m_error->isHidden();
}
