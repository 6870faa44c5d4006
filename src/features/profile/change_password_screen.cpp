/*
 * Collects the current and the new password in a form and sends them to the account repository.
 * The form calls save() on submit; save() copies the three texts and runs the request through the
 * form, then reports success and closes the page.
 */
#include "features/profile/change_password_screen.h"

#include "core/providers/provider_container.h"
#include "data/member/account_repository.h"
#include "features/profile/account_page.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/notice.h"

#include <QPointer>

ChangePasswordScreen::ChangePasswordScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Change password"), parent)
{
    using namespace form_rules;
    // The server's refusals (a wrong current password...) are a notice.
    m_form = new FormFrame({ .submitLabel = tr("Update password"), .fieldsInCard = true });
    m_form->addField(
        QStringLiteral("current"), tr("Current password"), { notEmpty(tr("Required")) });
    FormField *password = m_form->addField(QStringLiteral("password"), tr("New password"),
        { minLength(8, tr("At least 8 characters")) });
    // The rule is given the field itself, not its text, since nothing has been typed when the form
    // is built.
    FormField *confirmation = m_form->addField(QStringLiteral("confirmation"),
        tr("Confirm new password"), { sameAs(password, tr("Passwords do not match")) });
    for (const char *key : { "current", "password", "confirmation" }) {
        m_form->field(QLatin1String(key))->setSecret(false);
    }
    m_form->submitOnEnter(confirmation);
    m_form->setOnSubmit([this] { save(); });
    setBody(account_page::body(m_form));
}

ChangePasswordScreen::~ChangePasswordScreen() = default;

void ChangePasswordScreen::save()
{
    // Fetched now, so that the coroutine does not need the page to reach the repository.
    ProviderContainer *container = &providers();
    QPointer<ChangePasswordScreen> self(this);
    // Passwords go exactly as typed: blanks around them are part of them.
    m_form->run([self, container, current = m_form->field(QStringLiteral("current"))->text(),
                    password = m_form->field(QStringLiteral("password"))->text(),
                    confirmation
                    = m_form->field(QStringLiteral("confirmation"))->text()]() -> QCoro::Task<> {
        // An exception from this call skips the notice and the closing below, so the page stays
        // open with its form.
        co_await container->read(accountRepositoryProvider)
            .changePassword(current, password, confirmation);
        // The page may have been closed during the request; the password is changed all the same,
        // but there is nothing left to close.
        if (self) {
            showNotice(self, QStringLiteral("Password updated."));
            if (hasAppNavigator()) {
                appNavigator().popPage(self);
            }
        }
    });
}
