/*
 * Builds a modal dialog from a scrolling body (title, text, added content) and a row of buttons
 * that stays below it. The constructor leaves the places for content and buttons empty;
 * addContent() and setButtons() fill them, and ask() then turns the dialog's result into a yes or
 * no.
 */
#include "features/profile/account_dialog.h"

#include "theme/app_theme.h"
#include "widgets/pages/window_fit.h"
#include "widgets/prompts/await_dialog.h"
#include "widgets/quib/quib_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AccountDialog::AccountDialog(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(0);

    // Everything but the buttons scrolls when the window is too low for it.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *heading = new QLabel(title, body);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    // Titles and texts are shown literally, so a "<" in them, for example in a server's message,
    // is not taken as markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    AppTheme::setTextRole(heading, AppTheme::TextRole::titleLarge);
    column->addWidget(heading);

    // A dialog made only of its content (a text to type) has no text.
    if (!text.isEmpty()) {
        column->addSpacing(12);
        auto *message = new QLabel(text, body);
        message->setObjectName(QStringLiteral("dialogText"));
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        message->setMinimumWidth(340);
        AppTheme::setTextRole(message, AppTheme::TextRole::bodyMedium);
        column->addWidget(message);
    }

    // An empty layout keeps the place between the text and the final stretch, so content added
    // later still lands directly under the text.
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    column->addLayout(m_content);
    column->addStretch(1);
    layout->addWidget(new window_fit::ScrollingBody(body, this), 1);
    layout->addSpacing(20);

    m_buttonRow = new QWidget(this);
    auto *row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Comes first in the row, so the buttons added after it are pushed to the right.
    row->addStretch(1);
    layout->addWidget(m_buttonRow);
}

void AccountDialog::addContent(QWidget *widget)
{
    // The gap is added along with the widget, so a dialog without content has no stray space.
    m_content->addSpacing(16);
    m_content->addWidget(widget);
}

void AccountDialog::setButtons(const QString &cancelText, const QString &acceptText, Accent accent)
{
    // The cast holds because the constructor gave this row a QHBoxLayout. Buttons are appended, so
    // a second call would add to the first call's buttons, not replace them.
    auto *row = static_cast<QHBoxLayout *>(m_buttonRow->layout());
    if (!cancelText.isEmpty()) {
        auto *button = new QPushButton(cancelText, m_buttonRow);
        button->setObjectName(QStringLiteral("dialogCancel"));
        button->setProperty("variant", QStringLiteral("text"));
        // Qt makes push buttons in a dialog auto-default; without this, Enter could press Cancel.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(button);
    }
    auto *button = new QuibButton(
        acceptText, [this] { accept(); },
        accent == Accent::danger ? QuibVariant::danger : QuibVariant::primary, {}, false, false,
        m_buttonRow);
    button->setObjectName(QStringLiteral("dialogAccept"));
    row->addWidget(button);
}

QCoro::Task<bool> AccountDialog::ask(AccountDialog *dialog)
{
    co_return co_await awaitDialog(dialog) == QDialog::Accepted;
}
