#pragma once

#include "core/providers/provider_container.h"
#include "widgets/pages/card_page.h"

#include <optional>

class FormField;
class FormFrame;
class QPushButton;

/// Creating an account in two steps on one page: name, e-mail and password ask the server for
/// a code by e-mail; the code completes the registration and signs the new member in. Busy and
/// error follow the session controller, shared with the sign-in screen beneath.
class RegisterScreen : public CardPage
{
    Q_OBJECT

public:
    explicit RegisterScreen(QWidget *parent = nullptr);
    ~RegisterScreen() override;

    /// The e-mail the code was sent to; absent in the first step.
    [[nodiscard]] const std::optional<QString> &pendingEmail() const { return m_pendingEmail; }

private:
    void showStep();
    void sendCode();
    void verify();
    void backToFirstStep();

    ProviderContainer &m_container;
    std::optional<QString> m_pendingEmail;
    FormFrame *m_form = nullptr;
    QList<FormField *> m_firstStep;
    FormField *m_name = nullptr;
    FormField *m_email = nullptr;
    FormField *m_password = nullptr;
    FormField *m_confirmation = nullptr;
    FormField *m_code = nullptr;
    QPushButton *m_changeEmail = nullptr;
    ProviderSubscription m_auth;
};
