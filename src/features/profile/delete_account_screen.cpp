#include "features/profile/delete_account_screen.h"

#include "app/navigator.h"
#include "core/action_runner.h"
#include "core/api_client.h"
#include "features/auth/auth_controller.h"
#include "features/profile/account_dialog.h"
#include "features/profile/account_page.h"
#include "features/profile/form_replies.h"
#include "features/profile/text_area_field.h"
#include "theme/app_theme.h"
#include "widgets/form_field.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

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

    m_password = new FormField(tr("Your password"), column);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->input()->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_password);

    m_reason = new TextAreaField(tr("Why are you leaving? (optional)"), 3, 3, column);
    m_reason->setObjectName(QStringLiteral("reason"));
    layout->addWidget(m_reason);

    layout->addSpacing(4);
    m_delete = new QuibButton(tr("Delete my account"), [this] { submit(); }, QuibVariant::danger,
                              {}, false, true, column);
    m_delete->setObjectName(QStringLiteral("delete"));
    layout->addWidget(m_delete);
    setBody(account_page::body(column));
}

DeleteAccountScreen::~DeleteAccountScreen() = default;

void DeleteAccountScreen::submit()
{
    if (m_delete->isBusy() || m_confirming) {
        return;
    }
    m_confirming = true;
    QPointer<DeleteAccountScreen> self(this);
    actions::run(this, [self]() -> QCoro::Task<> {
        QPointer<AccountDialog> dialog = new AccountDialog(
                QStringLiteral("Delete your account?"),
                QStringLiteral("Your account and personal data will be deleted within 30 days. "
                               "This cannot be undone."),
                self);
        dialog->setObjectName(QStringLiteral("confirmDeletion"));
        dialog->setButtons(QStringLiteral("Cancel"), QStringLiteral("Delete"),
                           AccountDialog::Accent::danger);
        const bool confirmed = co_await AccountDialog::ask(dialog);
        if (dialog) {
            dialog->deleteLater();
        }
        if (self) {
            self->m_confirming = false;
            if (confirmed) {
                self->send();
            }
        }
    });
}

void DeleteAccountScreen::send()
{
    // The password goes exactly as typed, even empty: the server judges it.
    const QString password = m_password->text();
    const QString reason = m_reason->text().trimmed();
    ProviderContainer *container = &providers();
    QPointer<DeleteAccountScreen> self(this);
    actions::run(
            this,
            [self, container, password, reason]() -> QCoro::Task<> {
                const Json body{{"password", password.toStdString()},
                                {"reason", reason.toStdString()}};
                const Json reply = co_await container->read(apiClientProvider)
                                           .post(QStringLiteral("/account/deletion-request"), body);
                // Accepted: from here the sign-out happens even when the screen has gone.
                co_await finish(container, self,
                                replyMessage(reply).value_or(QStringLiteral(
                                        "Your account will be deleted within 30 days.")));
            },
            {.setBusy =
                     [this](bool busy) {
                         m_delete->setBusy(busy);
                         if (busy) {
                             m_password->clearError();
                         }
                     },
             .onError =
                     [this](const QString &message, const ApiException *api) {
                         const QString field =
                                 api ? api->firstError(QStringLiteral("password")) : QString();
                         m_password->setError(field.isEmpty() ? message : field);
                     }});
}

QCoro::Task<> DeleteAccountScreen::finish(ProviderContainer *container,
                                          QPointer<DeleteAccountScreen> screen, QString message)
{
    if (screen) {
        QPointer<AccountDialog> dialog =
                new AccountDialog(QStringLiteral("Request received"), message, screen);
        dialog->setObjectName(QStringLiteral("requestReceived"));
        dialog->setButtons({}, QStringLiteral("OK"));
        co_await AccountDialog::ask(dialog); // "OK" or dismissed: the sign-out follows either way
        if (dialog) {
            dialog->deleteLater();
        }
    } else if (hasAppNavigator()) {
        // Closed while the request ran: the reply still explains the sign-out that follows.
        showNotice(&appNavigator(), message);
    }
    co_await container->read(authControllerProvider).logout();
    if (screen && hasAppNavigator()) {
        appNavigator().popToFirst();
    }
}
