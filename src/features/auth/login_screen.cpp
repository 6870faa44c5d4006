/*
 * Shows the sign-in form and passes what was typed to the session controller. Results do not come
 * back through the call: followAuthState() subscribes the form to the controller's error and busy
 * flag, and the registration page uses the same function. Two links lead to the password reset and
 * to registration. The address field takes the focus when the screen appears and after a dialog
 * over it finishes.
 */
#include "features/auth/login_screen.h"

#include "core/action_runner.h"
#include "features/auth/account_routes.h"
#include "features/auth/auth_controller.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/navigator.h"

#include <QChildEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <optional>

// Shows the present state once, then follows changes to the error and busy pair. The caller must
// keep the returned subscription, and the form must outlive it because it is held as a plain
// pointer.
ProviderSubscription followAuthState(
    ProviderContainer &container, FormFrame *form, std::function<void(bool busy)> onBusy)
{
    const auto show
        = [form, onBusy = std::move(onBusy)](const std::optional<QString> &error, bool busy) {
              form->setError(error.value_or(QString()));
              form->setBusy(busy);
              if (onBusy) {
                  onBusy(busy);
              }
          };
    const AuthState &state = container.read(authControllerProvider).state();
    show(state.error, state.busy);
    return container.select(
        authControllerProvider,
        [](const AuthState &next) { return std::make_pair(next.error, next.busy); },
        [show](const std::pair<std::optional<QString>, bool> &next) {
            show(next.first, next.second);
        });
}

LoginScreen::LoginScreen(QWidget *parent)
    : CardPage(parent)
    , m_container(providers())
{
    setHeading(tr("Welcome back"), tr("Sign in to your Orlavane account."));

    m_form = new FormFrame({ .submitLabel = tr("Sign in") });
    m_email = m_form->addField(QStringLiteral("email"), tr("Email Address"),
        { form_rules::check(&form_rules::hasAtSign, tr("Enter a valid email")) });
    m_email->input()->setPlaceholderText(QStringLiteral("you@example.com"));
    m_email->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_password = m_form->addField(QStringLiteral("password"), tr("Password"),
        { form_rules::notEmpty(tr("Enter your password")) });
    m_password->input()->setPlaceholderText(QStringLiteral("••••••••"));
    m_password->setSecret(true);
    m_form->submitOnEnter(m_password);
    m_form->setOnSubmit([this] { signIn(); });
    addWidget(m_form);

    QPushButton *forgot = addLink(tr("Forgot password?"), QStringLiteral("forgotPassword"), 8);
    // The address is read at the click, so the reset starts with what has been typed so far.
    connect(forgot, &QPushButton::clicked, this,
        [this] { showForgotPasswordDialog(this, m_email->text().trimmed()); });
    QPushButton *create
        = addLink(tr("Don't have an account? Create one"), QStringLiteral("createAccount"));
    connect(create, &QPushButton::clicked, this, [] {
        // Without an app navigator the link does nothing.
        if (hasAppNavigator()) {
            appNavigator().open(makeRegisterScreen());
        }
    });

    m_auth = followAuthState(m_container, m_form);
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::signIn()
{
    m_form->releaseFocus();
    // The outcome reaches the screen through the controller's state: its error, or the gate
    // replacing this screen.
    actions::run(this,
        [auth = &m_container.read(authControllerProvider), email = m_email->text().trimmed(),
            password = m_password->text()]() -> QCoro::Task<> {
            co_await auth->login(email, password);
        });
}

void LoginScreen::focusEmail()
{
    m_email->input()->setFocus(Qt::OtherFocusReason);
}

void LoginScreen::showEvent(QShowEvent *event)
{
    CardPage::showEvent(event);
    // Whoever starts the client, or comes back to this screen, can type the address at once;
    // a window brought back from the task bar keeps its focus where it was.
    if (!event->spontaneous()) {
        focusEmail();
    }
}

// ChildPolished is used because at ChildAdded a child may still be under construction, and the
// cast to QDialog would fail.
bool LoginScreen::event(QEvent *event)
{
    // A dialog over the screen (the password reset) gives the keyboard back to the address.
    if (event->type() == QEvent::ChildPolished) {
        if (auto *dialog = qobject_cast<QDialog *>(static_cast<QChildEvent *>(event)->child())) {
            // A dialog can be polished more than once; the unique connection prevents a second
            // one. It works with a member function but not with a lambda.
            connect(
                dialog, &QDialog::finished, this, &LoginScreen::focusEmail, Qt::UniqueConnection);
        }
    }
    return CardPage::event(event);
}
