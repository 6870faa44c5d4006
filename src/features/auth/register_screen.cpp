/*
 * Runs a two-step registration on one form, with m_pendingEmail as the switch between the steps.
 * While it is empty, submitting calls sendCode(); once the server accepts the details it holds the
 * address, and submitting calls verify(). showStep() derives the visible fields, heading and
 * button text from it, so it must run after each change. backToFirstStep() empties it again.
 * Errors and the busy flag arrive through the controller's state, as on the sign-in screen.
 */
#include "features/auth/register_screen.h"

#include "core/action_runner.h"
#include "features/auth/auth_controller.h"
#include "features/auth/login_screen.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/notice.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

RegisterScreen::RegisterScreen(QWidget *parent)
    : CardPage(parent)
    , m_container(providers())
{
    using namespace form_rules;
    m_form = new FormFrame({});
    m_name = m_form->addField(
        QStringLiteral("name"), tr("Preferred Name"), { filled(tr("Enter a name")) });
    m_name->input()->setPlaceholderText(tr("What should we call you?"));
    m_email = m_form->addField(QStringLiteral("email"), tr("Email Address"),
        { check(&isWellFormedEmail, tr("Enter a valid email")) });
    m_email->input()->setPlaceholderText(QStringLiteral("you@example.com"));
    m_email->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_password = m_form->addField(
        QStringLiteral("password"), tr("Password"), { minLength(8, tr("At least 8 characters")) });
    // The rule compares with m_password, so that field has to be created first.
    m_confirmation = m_form->addField(QStringLiteral("confirmation"), tr("Confirm Password"),
        { sameAs(m_password, tr("Passwords do not match")) });
    for (FormField *secret : { m_password, m_confirmation }) {
        secret->input()->setPlaceholderText(QStringLiteral("••••••••"));
        secret->setSecret(true);
    }
    // The fields showStep() hides as a group once a code is awaited.
    m_firstStep = { m_name, m_email, m_password, m_confirmation };

    m_code = m_form->addField(QStringLiteral("code"), tr("Verification Code"),
        { check(&isSixDigitCode, tr("Enter the 6-digit code")) });
    m_code->input()->setPlaceholderText(QStringLiteral("123456"));
    m_code->input()->setMaxLength(6);
    m_code->input()->setInputMethodHints(Qt::ImhDigitsOnly);

    // Enter submits from the last field of either step.
    m_form->submitOnEnter(m_confirmation);
    m_form->submitOnEnter(m_code);
    // The step is looked up at each submit, so one handler serves both.
    m_form->setOnSubmit([this] { m_pendingEmail ? verify() : sendCode(); });
    addWidget(m_form);

    m_changeEmail = addLink(tr("Change email or resend code"), QStringLiteral("changeEmail"));
    connect(m_changeEmail, &QPushButton::clicked, this, &RegisterScreen::backToFirstStep);
    QPushButton *signIn
        = addLink(tr("Already have an account? Sign in"), QStringLiteral("signIn"), 16);
    connect(signIn, &QPushButton::clicked, this, [this] {
        if (hasAppNavigator()) {
            appNavigator().popPage(this);
        }
    });

    showStep();
    // Must come after m_changeEmail is created: followAuthState() calls the busy callback at once.
    // The link is disabled during a request so the step cannot change under it.
    m_auth = followAuthState(
        m_container, m_form, [this](bool busy) { m_changeEmail->setEnabled(!busy); });
}

RegisterScreen::~RegisterScreen() = default;

void RegisterScreen::showStep()
{
    const bool second = m_pendingEmail.has_value();
    setHeading(second ? tr("Verify your email") : tr("Create your account"),
        second ? QString(QStringLiteral("Enter the 6-digit code sent to ") + *m_pendingEmail + u'.')
               : tr("Join Orlavane to manage your services."));
    for (FormField *field : std::as_const(m_firstStep)) {
        field->setVisible(!second);
    }
    m_code->setVisible(second);
    m_changeEmail->setVisible(second);
    m_form->submitButton()->setText(
        second ? tr("Verify and create account") : tr("Send verification code"));
    // The new text may need a different width, so the layout has to ask for the size again.
    m_form->submitButton()->updateGeometry();
    // The code field was just made visible and takes the focus; going back to the first step sets
    // none.
    if (second) {
        m_code->input()->setFocus();
    }
}

void RegisterScreen::sendCode()
{
    m_form->releaseFocus();
    QPointer<RegisterScreen> self(this);
    actions::run(this,
        [self, auth = &m_container.read(authControllerProvider), name = m_name->text().trimmed(),
            email = m_email->text().trimmed(), password = m_password->text(),
            confirmation = m_confirmation->text()]() -> QCoro::Task<> {
            // A refusal shows as the controller's error, in the box.
            const bool sent = co_await auth->registerAccount(email, name, password, confirmation);
            // After a refusal the first step stays, with its fields as typed. The page may also
            // have been closed during the wait.
            if (!sent || !self) {
                co_return;
            }
            // Keeps the address the request was sent with, not what the field holds now, so
            // verify() sends the same one.
            self->m_pendingEmail = email;
            self->showStep();
            showNotice(self, QStringLiteral("Verification code sent to ") + email + u'.');
        });
}

// Needs m_pendingEmail to be set, as it is dereferenced without a test; the submit handler calls
// this only when it is.
void RegisterScreen::verify()
{
    m_form->releaseFocus();
    QPointer<RegisterScreen> self(this);
    actions::run(this,
        [self, auth = &m_container.read(authControllerProvider), code = m_code->text().trimmed(),
            email = *m_pendingEmail]() -> QCoro::Task<> {
            // A refused code leaves the page in the second step with the error in the form's box.
            const bool signedIn = co_await auth->verifyRegistration(code, email);
            // Signed in: the gate already shows the shell beneath this page.
            if (signedIn && self && hasAppNavigator()) {
                appNavigator().popPage(self);
            }
        });
}

void RegisterScreen::backToFirstStep()
{
    // A running request could otherwise finish after the step had been reset.
    if (m_form->isBusy()) {
        return;
    }
    // The first-step fields keep their text, so submitting again asks for another code for the
    // same or a corrected address.
    m_pendingEmail.reset();
    // An old code and its field error would otherwise reappear with the next second step.
    m_code->setText(QString());
    m_code->clearError();
    showStep();
}
