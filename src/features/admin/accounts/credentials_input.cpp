#include "features/admin/accounts/credentials_input.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace credentials_input {

constexpr int kShownLines = 3;

} // namespace credentials_input

CredentialsInput::CredentialsInput(QWidget *parent)
    : QWidget(parent)
    , m_masked(new QLineEdit)
    , m_shown(new QPlainTextEdit)
    , m_toggle(new QPushButton)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_masked->setObjectName(QStringLiteral("credentialsMasked"));
    m_masked->setEchoMode(QLineEdit::Password);
    m_shown->setObjectName(QStringLiteral("credentialsShown"));
    m_shown->setTabChangesFocus(true);
    m_shown->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QFontMetrics metrics(m_shown->font());
    const QMargins frame = m_shown->contentsMargins();
    m_shown->setFixedHeight(metrics.lineSpacing() * credentials_input::kShownLines
        + int(m_shown->document()->documentMargin() * 2) + frame.top() + frame.bottom() + 2);
    m_shown->hide();
    m_toggle->setObjectName(QStringLiteral("credentialsToggle"));
    m_toggle->setProperty("variant", QStringLiteral("outlined"));
    m_toggle->setCheckable(true);
    m_toggle->setText(QStringLiteral("Show"));
    m_toggle->setAutoDefault(false);
    m_toggle->setCursor(Qt::PointingHandCursor);
    connect(m_toggle, &QPushButton::toggled, this, &CredentialsInput::setTextShown);

    row->addWidget(m_masked, 1, Qt::AlignTop);
    row->addWidget(m_shown, 1, Qt::AlignTop);
    row->addWidget(m_toggle, 0, Qt::AlignTop);
    setFocusProxy(m_masked);
}

CredentialsInput::~CredentialsInput()
{
    // The typed secret goes with the form, not later with the widgets' memory.
    m_masked->clear();
    m_shown->clear();
}

QString CredentialsInput::text() const
{
    return isTextShown() ? m_shown->toPlainText() : m_masked->text();
}

void CredentialsInput::setText(const QString &text)
{
    if (isTextShown()) {
        m_shown->setPlainText(text);
    } else {
        m_masked->setText(text);
    }
}

bool CredentialsInput::isTextShown() const
{
    return m_textShown;
}

void CredentialsInput::setTextShown(bool shown)
{
    if (m_toggle->isChecked() != shown) {
        m_toggle->setChecked(shown); // comes back here through toggled
        return;
    }
    if (shown == m_textShown) {
        return;
    }
    m_textShown = shown;
    const bool focused = m_masked->hasFocus() || m_shown->hasFocus();
    if (shown) {
        m_shown->setPlainText(m_masked->text());
        m_shown->moveCursor(QTextCursor::End);
        m_masked->clear();
    } else {
        m_masked->setText(m_shown->toPlainText());
        m_shown->clear();
    }
    m_masked->setVisible(!shown);
    m_shown->setVisible(shown);
    m_toggle->setText(shown ? QStringLiteral("Hide") : QStringLiteral("Show"));
    setFocusProxy(shown ? static_cast<QWidget *>(m_shown) : m_masked);
    if (focused) {
        setFocus();
    }
}
