#pragma once

#include "core/providers/provider_container.h"

#include <QWidget>
#include <optional>

class FormField;
class QAction;
class QLabel;
class QPushButton;
class QuibButton;

/// Creating an account in two steps on one page: name, e-mail and password ask the server for
/// a code by e-mail; the code completes the registration and signs the new member in. Busy and
/// error follow the session controller, shared with the sign-in screen beneath.
class RegisterScreen : public QWidget
{
    Q_OBJECT

public:
    explicit RegisterScreen(QWidget *parent = nullptr);
    ~RegisterScreen() override;

    /// The e-mail the code was sent to; absent in the first step.
    [[nodiscard]] const std::optional<QString> &pendingEmail() const { return m_pendingEmail; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildForm();
    FormField *addPasswordField(const QString &caption, const char *name, QAction *&eye,
                                bool &hidden);
    void setHidden(FormField *field, QAction *eye, bool &hidden, bool value);
    void showStep();
    void showAuthState(const std::optional<QString> &error, bool busy);
    void submit();
    void verify();
    void backToFirstStep();
    /// Puts the reply's field errors under the fields; true when none is left for the box.
    bool takeFieldErrors();
    void clearFocus();

    ProviderContainer &m_container;
    std::optional<QString> m_pendingEmail;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_stepOne = nullptr;
    FormField *m_name = nullptr;
    FormField *m_email = nullptr;
    FormField *m_password = nullptr;
    FormField *m_confirmation = nullptr;
    FormField *m_code = nullptr;
    QAction *m_passwordEye = nullptr;
    QAction *m_confirmationEye = nullptr;
    bool m_passwordHidden = true;
    bool m_confirmationHidden = true;
    QWidget *m_errorBox = nullptr;
    QLabel *m_errorText = nullptr;
    /// The last failure's messages all stand under their fields, so the box stays hidden.
    bool m_errorUnderFields = false;
    QuibButton *m_submit = nullptr;
    QWidget *m_changeEmailRow = nullptr;
    QPushButton *m_changeEmail = nullptr;
    ProviderSubscription m_auth;
};
