#include "features/profile/change_password_screen.h"

#include "app/navigator.h"
#include "core/action_runner.h"
#include "core/api_client.h"
#include "core/providers/provider_container.h"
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

namespace {

FormField *passwordField(const QString &caption, const char *name, QWidget *parent)
{
    auto *field = new FormField(caption, parent);
    field->setObjectName(QLatin1String(name));
    field->input()->setEchoMode(QLineEdit::Password);
    return field;
}

} // namespace

ChangePasswordScreen::ChangePasswordScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Change password"), parent)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    auto *form = new QWidget;
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(16);
    m_current = passwordField(tr("Current password"), "current", form);
    fields->addWidget(m_current);
    m_password = passwordField(tr("New password"), "password", form);
    fields->addWidget(m_password);
    m_confirmation = passwordField(tr("Confirm new password"), "confirmation", form);
    connect(m_confirmation->input(), &QLineEdit::returnPressed, this,
            &ChangePasswordScreen::save);
    fields->addWidget(m_confirmation);
    layout->addWidget(new QuibCard(form, 20));

    m_save = new QuibButton(tr("Update password"), [this] { save(); }, QuibVariant::primary, {},
                            false, true);
    m_save->setObjectName(QStringLiteral("save"));
    layout->addWidget(m_save);
    setBody(account_page::body(column));
}

ChangePasswordScreen::~ChangePasswordScreen() = default;

void ChangePasswordScreen::save()
{
    if (m_save->isBusy()) {
        return;
    }
    // Passwords go exactly as typed: blanks around them are part of them.
    const QString current = m_current->text();
    const QString password = m_password->text();
    const QString confirmation = m_confirmation->text();
    const auto check = [](FormField *field, bool holds, const QString &message) {
        if (holds) {
            field->clearError();
        } else {
            field->setError(message);
        }
        return holds;
    };
    bool valid = check(m_current, !current.isEmpty(), tr("Required"));
    valid = check(m_password, password.size() >= 8, tr("At least 8 characters")) && valid;
    valid = check(m_confirmation, confirmation == password, tr("Passwords do not match")) && valid;
    if (!valid) {
        return;
    }

    ProviderContainer *container = &providers();
    QPointer<ChangePasswordScreen> self(this);
    actions::run(
            this,
            [self, container, current, password, confirmation]() -> QCoro::Task<> {
                const Json body{{"current_password", current.toStdString()},
                                {"password", password.toStdString()},
                                {"password_confirmation", confirmation.toStdString()}};
                co_await container->read(apiClientProvider)
                        .put(QStringLiteral("/profile/password"), body);
                if (self) {
                    showNotice(self, QStringLiteral("Password updated."));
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
                                 && showFieldErrors(
                                         *api->errors(),
                                         {fieldTarget(QStringLiteral("current_password"),
                                                      m_current),
                                          fieldTarget(QStringLiteral("password"), m_password),
                                          fieldTarget(QStringLiteral("password_confirmation"),
                                                      m_confirmation)});
                         if (!underFields) {
                             showNotice(this, message);
                         }
                     }});
}
