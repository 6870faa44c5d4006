/*
 * Pairs a masked editor with a button that shows or hides its text. The button's checked state
 * leads: setTextShown brings the button in line first, and the toggled signal then changes the
 * mask and the label, so a click and a call from code take the same path. Masking only affects
 * what is displayed, so text() returns the real content either way.
 */
#include "features/admin/accounts/credentials_input.h"

#include "features/admin/accounts/masked_text_edit.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>

namespace credentials_input {

constexpr int kLines = 3;

} // namespace credentials_input

CredentialsInput::CredentialsInput(QWidget *parent)
    : QWidget(parent)
    , m_editor(new MaskedTextEdit)
    , m_toggle(new QPushButton)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_editor->setObjectName(QStringLiteral("credentialsEditor"));
    m_editor->setAccessibleName(QStringLiteral("Credentials"));
    // Tab moves on to the next field, so it can't be typed into the credentials.
    m_editor->setTabChangesFocus(true);
    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QFontMetrics metrics(m_editor->font());
    const QMargins frame = m_editor->contentsMargins();
    // The editor's constructor has already set its font, so the metrics are the final ones. With a
    // line spacing of 17, a document margin of 4 and margins of 1, the height is 51 + 8 + 1 + 1 +
    // 2 = 63.
    m_editor->setFixedHeight(metrics.lineSpacing() * credentials_input::kLines
        + int(m_editor->document()->documentMargin() * 2) + frame.top() + frame.bottom() + 2);
    m_toggle->setObjectName(QStringLiteral("credentialsToggle"));
    m_toggle->setProperty("variant", QStringLiteral("outlined"));
    m_toggle->setCheckable(true);
    m_toggle->setText(QStringLiteral("Show"));
    // Push buttons in a QDialog are auto-default, and Enter in another field could otherwise press
    // this one.
    m_toggle->setAutoDefault(false);
    m_toggle->setCursor(Qt::PointingHandCursor);
    connect(m_toggle, &QPushButton::toggled, this, &CredentialsInput::setTextShown);

    row->addWidget(m_editor, 1, Qt::AlignTop);
    row->addWidget(m_toggle, 0, Qt::AlignTop);
    setFocusProxy(m_editor);
}

CredentialsInput::~CredentialsInput()
{
    // The typed secret goes with the form, not later with the widgets' memory.
    m_editor->clear();
}

QString CredentialsInput::text() const
{
    return m_editor->toPlainText();
}

void CredentialsInput::setText(const QString &text)
{
    m_editor->setPlainText(text);
}

bool CredentialsInput::isTextShown() const
{
    return !m_editor->isMasked();
}

void CredentialsInput::setTextShown(bool shown)
{
    if (m_toggle->isChecked() != shown) {
        m_toggle->setChecked(shown); // comes back here through toggled
        return;
    }
    // Reached only when the button already agrees with shown, so the mask and the label change
    // together.
    m_editor->setMasked(!shown);
    m_toggle->setText(shown ? QStringLiteral("Hide") : QStringLiteral("Show"));
}
