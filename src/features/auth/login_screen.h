#pragma once

#include "core/providers/provider_container.h"

#include <QWidget>
#include <optional>

class FormField;
class QAction;
class QLabel;
class QuibButton;

/// The sign-in screen the auth gate shows while nobody is signed in. It hands e-mail and
/// password to the session controller and shows the controller's error and busy state; the
/// gate replaces it once the sign-in succeeds.
class LoginScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildForm();
    void submit();
    void showAuthState(const std::optional<QString> &error, bool busy);
    void setPasswordHidden(bool hidden);

    ProviderContainer &m_container;
    FormField *m_email = nullptr;
    FormField *m_password = nullptr;
    QAction *m_eye = nullptr;
    QWidget *m_errorBox = nullptr;
    QLabel *m_errorText = nullptr;
    QuibButton *m_signIn = nullptr;
    bool m_passwordHidden = true;
    ProviderSubscription m_auth;
};
