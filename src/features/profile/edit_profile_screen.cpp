#include "features/profile/edit_profile_screen.h"

#include "app/navigator.h"
#include "core/action_runner.h"
#include "core/api_client.h"
#include "core/log.h"
#include "features/auth/auth_controller.h"
#include "features/profile/account_page.h"
#include "features/profile/form_replies.h"
#include "widgets/form_field.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

EditProfileScreen::EditProfileScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Edit profile"), parent)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    auto *form = new QWidget;
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(16);
    m_name = new FormField(tr("Full name"), form);
    m_name->setObjectName(QStringLiteral("name"));
    fields->addWidget(m_name);
    m_email = new FormField(tr("Email"), form);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    connect(m_email->input(), &QLineEdit::returnPressed, this, &EditProfileScreen::save);
    fields->addWidget(m_email);
    layout->addWidget(new QuibCard(form, 20));

    m_save = new QuibButton(tr("Save changes"), [this] { save(); }, QuibVariant::primary, {},
                            false, true);
    m_save->setObjectName(QStringLiteral("save"));
    layout->addWidget(m_save);
    setBody(account_page::body(column));

    // Taken once: a later reload of the user does not overwrite what is being typed.
    if (const auto &user = providers().read(authControllerProvider).state().user) {
        m_name->setText(user->name);
        m_email->setText(user->email);
    }
}

EditProfileScreen::~EditProfileScreen() = default;

void EditProfileScreen::save()
{
    if (m_save->isBusy()) {
        return;
    }
    const QString name = m_name->text().trimmed();
    const QString email = m_email->text();
    bool valid = true;
    if (name.isEmpty()) {
        m_name->setError(tr("Required"));
        valid = false;
    } else {
        m_name->clearError();
    }
    if (email.contains(u'@')) {
        m_email->clearError();
    } else {
        m_email->setError(tr("Enter a valid email"));
        valid = false;
    }
    if (!valid) {
        return;
    }

    ProviderContainer *container = &providers();
    QPointer<EditProfileScreen> self(this);
    actions::run(
            this,
            [self, container, name, email = email.trimmed()]() -> QCoro::Task<> {
                const Json body{{"name", name.toStdString()}, {"email", email.toStdString()}};
                co_await container->read(apiClientProvider).put(QStringLiteral("/profile"), body);
                try {
                    co_await container->read(authControllerProvider).refreshUser();
                } catch (const std::exception &error) {
                    // Saved all the same; the profile shows the old values until the next load.
                    zLog() << "reloading the user after a profile save failed: " << error.what();
                }
                if (self) {
                    showNotice(self, QStringLiteral("Profile updated."));
                    if (hasAppNavigator()) {
                        appNavigator().popPage(self);
                    }
                }
            },
            {.setBusy = [this](bool busy) { m_save->setBusy(busy); },
             .onError =
                     [this](const QString &message, const ApiException *api) {
                         const bool underFields =
                                 api && api->errors()
                                 && showFieldErrors(*api->errors(),
                                                    {fieldTarget(QStringLiteral("name"), m_name),
                                                     fieldTarget(QStringLiteral("email"),
                                                                 m_email)});
                         if (!underFields) {
                             showNotice(this, message);
                         }
                     }});
}
