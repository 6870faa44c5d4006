/*
 * Takes a deletion request through three steps: the form's submit opens a confirmation in
 * confirm(), a yes leads to send(), and an accepted request ends in finish(), which explains the
 * outcome and signs out. The steps are coroutines that wait for dialogs and replies, during which
 * the screen may disappear, so they hold it by QPointer and test it after waiting.
 */
#include "features/profile/delete_account_screen.h"

#include "core/action_runner.h"
#include "data/member/account_repository.h"
#include "features/auth/auth_controller.h"
#include "features/profile/account_dialog.h"
#include "features/profile/account_page.h"
#include "theme/app_theme.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/notice.h"

#include <QLabel>
#include <QVBoxLayout>

DeleteAccountScreen::DeleteAccountScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Delete my account"), parent)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto *explanation = new QLabel(
        tr("We will delete your account and personal data (profile, messages, learning "
           "progress and uploads) within 30 days. Order and payment records that the law "
           "requires us to keep are kept for up to 7 years without your profile. Active "
           "subscriptions end when the account is deleted."),
        column);
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    AppTheme::setTextRole(explanation, AppTheme::TextRole::bodyMedium);
    layout->addWidget(explanation);

    // No rules here: the server judges the password, and its word on it shows under the field.
    m_form = new FormFrame(
        { .submitLabel = tr("Delete my account"),
            .submitVariant = QuibVariant::danger,
            .failures = { FormFrame::Failures::Where::underField, QStringLiteral("password") } },
        column);
    m_form->addField(QStringLiteral("password"), tr("Your password"))->setSecret(false);
    m_form->addTextArea(QStringLiteral("reason"), tr("Why are you leaving? (optional)"), 3, 3);
    // Submitting only asks for confirmation; the request itself is sent from send().
    m_form->setOnSubmit([this] { confirm(); });
    layout->addWidget(m_form);
    setBody(account_page::body(column));
}

DeleteAccountScreen::~DeleteAccountScreen() = default;

void DeleteAccountScreen::confirm()
{
    // Set while the question is open, so that submitting again does not put a second dialog over
    // the first.
    if (m_confirming) {
        return;
    }
    m_confirming = true;
    QPointer<DeleteAccountScreen> self(this);
    actions::run(this, [self]() -> QCoro::Task<> {
        // The dialog is a child of the screen and is destroyed with it, so it is held by a
        // QPointer and tested before deleteLater().
        QPointer<AccountDialog> dialog = new AccountDialog(QStringLiteral("Delete your account?"),
            QStringLiteral("Your account and personal data will be deleted within 30 days. "
                           "This cannot be undone."),
            self);
        dialog->setObjectName(QStringLiteral("confirmDeletion"));
        dialog->setButtons(
            QStringLiteral("Cancel"), QStringLiteral("Delete"), AccountDialog::Accent::danger);
        const bool confirmed = co_await AccountDialog::ask(dialog);
        if (dialog) {
            dialog->deleteLater();
        }
        if (self) {
            // Cleared whatever the answer was, so that after a cancel or a failed request the form
            // can be submitted again.
            self->m_confirming = false;
            if (confirmed) {
                self->send();
            }
        }
    });
}

void DeleteAccountScreen::send()
{
    // Taken before the request starts, because finish() needs it for the sign-out even if the
    // screen no longer exists by then.
    ProviderContainer *container = &providers();
    QPointer<DeleteAccountScreen> self(this);
    // The password goes exactly as typed, even empty.
    m_form->run([self, container, password = m_form->field(QStringLiteral("password"))->text(),
                    reason = m_form->field(QStringLiteral("reason"))->text().trimmed()]()
                    -> QCoro::Task<> {
        // If this throws, for example on a refused password, finish() is not reached and the
        // member stays signed in.
        const ServerMessage reply
            = co_await container->read(accountRepositoryProvider).requestDeletion(password, reason);
        // Accepted: from here the sign-out happens even when the screen has gone.
        co_await finish(container, self,
            reply.text.value_or(QStringLiteral("Your account will be deleted within 30 days.")));
    });
}

QCoro::Task<> DeleteAccountScreen::finish(
    ProviderContainer *container, QPointer<DeleteAccountScreen> screen, QString message)
{
    // The message needs a place to appear: a dialog over the screen while it exists, otherwise a
    // notice on the navigator. With neither, the sign-out goes ahead without one.
    if (screen) {
        QPointer<AccountDialog> dialog
            = new AccountDialog(QStringLiteral("Request received"), message, screen);
        dialog->setObjectName(QStringLiteral("requestReceived"));
        // The empty cancel text leaves "OK" as the only button.
        dialog->setButtons({}, QStringLiteral("OK"));
        co_await AccountDialog::ask(dialog); // "OK" or dismissed: the sign-out follows either way
        if (dialog) {
            dialog->deleteLater();
        }
    } else if (hasAppNavigator()) {
        // Closed while the request ran: the reply still explains the sign-out that follows.
        showNotice(&appNavigator(), message);
    }
    // Awaited after the dialog has closed, so the member can read the message before being signed
    // out.
    co_await container->read(authControllerProvider).logout();
    // Tested again, as the screen may have gone while the dialog or the sign-out was awaited; in
    // that case the page stack is left as it is.
    if (screen && hasAppNavigator()) {
        appNavigator().popToFirst();
    }
}
