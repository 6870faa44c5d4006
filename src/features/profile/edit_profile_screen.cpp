/*
 * Builds a two-field form for the member's name and email and sends what was typed to the server.
 * The constructor makes the fields and fills them from the session state. save() reads them back
 * by key and hands the form a coroutine that updates the account, reloads the session user and
 * then closes the page. The screen may be gone before that coroutine ends, so it holds the screen
 * weakly and reaches the providers through a pointer taken beforehand.
 */
#include "features/profile/edit_profile_screen.h"

#include "core/log.h"
#include "data/member/account_repository.h"
#include "features/auth/auth_controller.h"
#include "features/profile/account_page.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/notice.h"

#include <QLineEdit>
#include <QPointer>

EditProfileScreen::EditProfileScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Edit profile"), parent)
{
    // The server's refusals (a taken address...) are a notice; the entries stay as typed.
    m_form = new FormFrame({ .submitLabel = tr("Save changes"), .fieldsInCard = true });
    // save() looks the fields up by the keys "name" and "email", so a key changed here must change
    // there too.
    FormField *name = m_form->addField(
        QStringLiteral("name"), tr("Full name"), { form_rules::filled(tr("Required")) });
    FormField *email = m_form->addField(QStringLiteral("email"), tr("Email"),
        { form_rules::check(&form_rules::hasAtSign, tr("Enter a valid email")) });
    email->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_form->submitOnEnter(email);
    m_form->setOnSubmit([this] { save(); });
    setBody(account_page::body(m_form));

    // Taken once: a later reload of the user does not overwrite what is being typed.
    if (const auto &user = providers().read(authControllerProvider).state().user) {
        name->setText(user->name);
        email->setText(user->email);
    }
}

EditProfileScreen::~EditProfileScreen() = default;

void EditProfileScreen::save()
{
    ProviderContainer *container = &providers();
    QPointer<EditProfileScreen> self(this);
    m_form->run(
        [self, container, name = m_form->field(QStringLiteral("name"))->text().trimmed(),
            email = m_form->field(QStringLiteral("email"))->text().trimmed()]() -> QCoro::Task<> {
            // Stands outside the try: a throw here leaves the coroutine at once, so the reload,
            // the notice and the closing are skipped.
            co_await container->read(accountRepositoryProvider).updateProfile(name, email);
            try {
                co_await container->read(authControllerProvider).refreshUser();
            } catch (const std::exception &error) {
                // Saved all the same; the profile shows the old values until the next load.
                zLog() << "reloading the user after a profile save failed: " << error.what();
            }
            // Null when the screen was destroyed during one of the awaits; the save itself has
            // gone through by then.
            if (self) {
                showNotice(self, QStringLiteral("Profile updated."));
                if (hasAppNavigator()) {
                    appNavigator().popPage(self);
                }
            }
        });
}
