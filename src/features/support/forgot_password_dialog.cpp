/*
 * Runs the password reset as a single coroutine: ask for the address, send it, show the outcome.
 * It suspends at the dialog and again at the request, and widgets may be destroyed during either,
 * so they are held by guarded pointers and checked afterwards.
 */
#include "features/support/forgot_password_dialog.h"

#include "core/api_exception.h"
#include "core/providers/provider_container.h"
#include "data/member/support_repository.h"
#include "features/profile/account_dialog.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/notice.h"

#include <QLineEdit>
#include <QPointer>

QCoro::Task<> runForgotPassword(QWidget *caller, QString email)
{
    ProviderContainer &container = providers();
    QPointer<QWidget> callerGuard(caller);

    QPointer<AccountDialog> dialog = new AccountDialog(QStringLiteral("Reset your password"),
        QStringLiteral("Enter your account email. We will send you a link to choose a new "
                       "password."),
        caller);
    dialog->setObjectName(QStringLiteral("forgotPasswordDialog"));
    auto *field = new FormField(QStringLiteral("Email"), dialog);
    field->setObjectName(QStringLiteral("email"));
    field->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    field->setText(email);
    dialog->addContent(field);
    dialog->setButtons(QStringLiteral("Cancel"), QStringLiteral("Send link"));
    QObject::connect(field->input(), &QLineEdit::returnPressed, dialog, &QDialog::accept);

    const bool send = co_await AccountDialog::ask(dialog);
    // Read before the dialog is deleted, as the field is part of its content. If the dialog has
    // already gone, the address stays empty and the flow ends below.
    const QString address = dialog ? field->text().trimmed() : QString();
    if (dialog) {
        dialog->deleteLater();
    }
    // A blank address ends the flow like a cancel: "  " is trimmed to nothing and no request is
    // made.
    if (!send || address.isEmpty()) {
        co_return;
    }

    // The dialog is gone by now, so there is no busy indicator: the notice is the outcome.
    QString outcome;
    try {
        const ServerMessage reply
            = co_await container.read(supportRepositoryProvider).requestPasswordReset(address);
        // The reply's text is optional; this sentence stands in when there is none.
        outcome = reply.text.value_or(QStringLiteral("Check your email for the reset link."));
    } catch (const ApiException &error) {
        outcome = error.message();
    }
    if (callerGuard) {
        showNotice(callerGuard, outcome);
    }
}
