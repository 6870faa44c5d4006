#pragma once

#include "core/providers/provider_container.h"
#include "widgets/pages/card_page.h"

#include <functional>

class FormField;
class FormFrame;

/// Keeps `form`'s error box and busy button with the session controller's error and busy flag,
/// from now on; `onBusy` hears the flag too. The sign-in and registration cards share them.
[[nodiscard]] ProviderSubscription followAuthState(
    ProviderContainer &container, FormFrame *form, std::function<void(bool busy)> onBusy = {});

/// The sign-in screen the auth gate shows while nobody is signed in. It hands e-mail and
/// password to the session controller and shows the controller's error and busy state; the
/// gate replaces it once the sign-in succeeds.
class LoginScreen : public CardPage
{
    Q_OBJECT

public:
    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void signIn();
    void focusEmail();

    ProviderContainer &m_container;
    FormFrame *m_form = nullptr;
    FormField *m_email = nullptr;
    FormField *m_password = nullptr;
    ProviderSubscription m_auth;
};
