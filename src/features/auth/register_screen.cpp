#include "features/auth/register_screen.h"

#include "app/navigator.h"
#include "core/action_runner.h"
#include "features/auth/auth_controller.h"
#include "features/profile/form_replies.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/brand_logo.h"
#include "widgets/form_field.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using C = ThemeColors;

constexpr int kRegisterCardMaxWidth = 400;
constexpr int kFieldGap = 16;

// As wide as the window allows, up to the card's maximum, when centred in the page.
class RegisterFormCard : public QuibCard
{
public:
    using QuibCard::QuibCard;

    QSize sizeHint() const override { return {kRegisterCardMaxWidth, QuibCard::sizeHint().height()}; }
};

QPushButton *registerTextButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

QLabel *centredLabel(int pixelSize, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    quib::styleText(label, pixelSize, weight, color);
    return label;
}

QString registerErrorBoxStyle()
{
    return QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid %3; "
                          "border-radius: 8px; padding: 12px; font-size: 13px; }")
            .arg(C::dangerBackground.name(), C::dangerText.name(),
                 C::withOpacity(C::error, 0.2).name(QColor::HexArgb));
}

bool isEmailAddress(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return pattern.match(text).hasMatch();
}

bool isCode(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    return pattern.match(text).hasMatch();
}

/// Sets or clears the field's message; true when the rule held.
bool check(FormField *field, bool holds, const QString &message)
{
    if (holds) {
        field->clearError();
    } else {
        field->setError(message);
    }
    return holds;
}

} // namespace

RegisterScreen::RegisterScreen(QWidget *parent) : QWidget(parent), m_container(providers())
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto *card = new RegisterFormCard(buildForm(), 28);
    card->setMaximumWidth(kRegisterCardMaxWidth);
    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    showStep();
    m_auth = m_container.select(
            authControllerProvider,
            [](const AuthState &state) { return std::make_pair(state.error, state.busy); },
            [this](const std::pair<std::optional<QString>, bool> &auth) {
                showAuthState(auth.first, auth.second);
            });
    const AuthState &state = m_container.read(authControllerProvider).state();
    showAuthState(state.error, state.busy);
}

RegisterScreen::~RegisterScreen() = default;

QWidget *RegisterScreen::buildForm()
{
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(new BrandLogo(52, 12, form), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    m_title = centredLabel(22, QFont::Bold, C::onSurface, form);
    m_title->setObjectName(QStringLiteral("title"));
    layout->addWidget(m_title);
    layout->addSpacing(4);
    m_subtitle = centredLabel(13, QFont::Normal, C::secondary, form);
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    layout->addWidget(m_subtitle);
    layout->addSpacing(24);

    m_stepOne = new QWidget(form);
    auto *fields = new QVBoxLayout(m_stepOne);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(kFieldGap);

    m_name = new FormField(tr("Preferred Name"), m_stepOne);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->input()->setPlaceholderText(tr("What should we call you?"));
    fields->addWidget(m_name);

    m_email = new FormField(tr("Email Address"), m_stepOne);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->input()->setPlaceholderText(QStringLiteral("you@example.com"));
    m_email->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    fields->addWidget(m_email);

    m_password = addPasswordField(tr("Password"), "password", m_passwordEye, m_passwordHidden);
    fields->addWidget(m_password);
    m_confirmation = addPasswordField(tr("Confirm Password"), "confirmation", m_confirmationEye,
                                      m_confirmationHidden);
    connect(m_confirmation->input(), &QLineEdit::returnPressed, this, &RegisterScreen::submit);
    fields->addWidget(m_confirmation);
    layout->addWidget(m_stepOne);

    m_code = new FormField(tr("Verification Code"), form);
    m_code->setObjectName(QStringLiteral("code"));
    m_code->input()->setPlaceholderText(QStringLiteral("123456"));
    m_code->input()->setMaxLength(6);
    m_code->input()->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_code->input(), &QLineEdit::returnPressed, this, &RegisterScreen::verify);
    layout->addWidget(m_code);

    m_errorBox = new QWidget(form);
    m_errorBox->setObjectName(QStringLiteral("errorBox"));
    auto *errorLayout = new QVBoxLayout(m_errorBox);
    errorLayout->setContentsMargins(0, 12, 0, 0);
    m_errorText = new QLabel(m_errorBox);
    m_errorText->setObjectName(QStringLiteral("errorText"));
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    m_errorText->setStyleSheet(registerErrorBoxStyle());
    errorLayout->addWidget(m_errorText);
    m_errorBox->hide();
    layout->addWidget(m_errorBox);
    layout->addSpacing(20);

    m_submit = new QuibButton(
            QString(), [this] { m_pendingEmail ? verify() : submit(); }, QuibVariant::primary, {},
            false, true, form);
    m_submit->setObjectName(QStringLiteral("submit"));
    layout->addWidget(m_submit);

    m_changeEmailRow = new QWidget(form);
    auto *changeLayout = new QVBoxLayout(m_changeEmailRow);
    changeLayout->setContentsMargins(0, 8, 0, 0);
    m_changeEmail = registerTextButton(tr("Change email or resend code"), m_changeEmailRow);
    m_changeEmail->setObjectName(QStringLiteral("changeEmail"));
    connect(m_changeEmail, &QPushButton::clicked, this, &RegisterScreen::backToFirstStep);
    changeLayout->addWidget(m_changeEmail, 0, Qt::AlignHCenter);
    layout->addWidget(m_changeEmailRow);
    layout->addSpacing(16);

    auto *signIn = registerTextButton(tr("Already have an account? Sign in"), form);
    signIn->setObjectName(QStringLiteral("signIn"));
    connect(signIn, &QPushButton::clicked, this, [this] {
        if (hasAppNavigator()) {
            appNavigator().popPage(this);
        }
    });
    layout->addWidget(signIn, 0, Qt::AlignHCenter);
    return form;
}

FormField *RegisterScreen::addPasswordField(const QString &caption, const char *name,
                                            QAction *&eye, bool &hidden)
{
    auto *field = new FormField(caption, m_stepOne);
    field->setObjectName(QLatin1String(name));
    field->input()->setPlaceholderText(QStringLiteral("••••••••"));
    eye = field->input()->addAction(QIcon(), QLineEdit::TrailingPosition);
    eye->setObjectName(QLatin1String(name) + QStringLiteral("Eye"));
    connect(eye, &QAction::triggered, this,
            [this, field, eye, &hidden] { setHidden(field, eye, hidden, !hidden); });
    setHidden(field, eye, hidden, true);
    return field;
}

void RegisterScreen::setHidden(FormField *field, QAction *eye, bool &hidden, bool value)
{
    hidden = value;
    field->input()->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    // An open eye offers to show the hidden text, a crossed-out one to hide it again.
    eye->setIcon(Icons::icon(hidden ? u"visibility" : u"visibility_off", C::hint, 20));
    eye->setText(hidden ? tr("Show password") : tr("Hide password"));
    eye->setToolTip(eye->text());
}

void RegisterScreen::showStep()
{
    const bool second = m_pendingEmail.has_value();
    m_title->setText(second ? tr("Verify your email") : tr("Create your account"));
    m_subtitle->setText(second ? QString(QStringLiteral("Enter the 6-digit code sent to ")
                                         + *m_pendingEmail + u'.')
                               : tr("Join Orlavane to manage your services."));
    m_stepOne->setVisible(!second);
    m_code->setVisible(second);
    m_changeEmailRow->setVisible(second);
    m_submit->setText(second ? tr("Verify and create account") : tr("Send verification code"));
    m_submit->updateGeometry();
    if (second) {
        m_code->input()->setFocus();
    }
}

void RegisterScreen::showAuthState(const std::optional<QString> &error, bool busy)
{
    m_errorText->setText(error.value_or(QString()));
    m_errorBox->setVisible(error.has_value() && !m_errorUnderFields);
    m_submit->setBusy(busy);
    m_changeEmail->setEnabled(!busy);
}

void RegisterScreen::clearFocus()
{
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
    }
}

bool RegisterScreen::takeFieldErrors()
{
    const FieldErrors &errors = m_container.read(authControllerProvider).lastFieldErrors();
    if (m_pendingEmail) {
        return showFieldErrors(errors, {fieldTarget(QStringLiteral("code"), m_code)});
    }
    return showFieldErrors(errors, {fieldTarget(QStringLiteral("name"), m_name),
                                    fieldTarget(QStringLiteral("email"), m_email),
                                    fieldTarget(QStringLiteral("password"), m_password),
                                    fieldTarget(QStringLiteral("password_confirmation"),
                                                m_confirmation)});
}

void RegisterScreen::submit()
{
    AuthController &auth = m_container.read(authControllerProvider);
    if (auth.state().busy || m_pendingEmail) {
        return;
    }
    const QString name = m_name->text();
    const QString email = m_email->text();
    const QString password = m_password->text();
    const QString confirmation = m_confirmation->text();
    bool valid = check(m_name, !name.trimmed().isEmpty(), tr("Enter a name"));
    valid = check(m_email, isEmailAddress(email.trimmed()), tr("Enter a valid email")) && valid;
    valid = check(m_password, password.size() >= 8, tr("At least 8 characters")) && valid;
    valid = check(m_confirmation, confirmation == password, tr("Passwords do not match")) && valid;
    if (!valid) {
        return;
    }
    clearFocus();
    m_errorUnderFields = false;

    QPointer<RegisterScreen> self(this);
    actions::run(this, [self, &auth, name = name.trimmed(), email = email.trimmed(), password,
                        confirmation]() -> QCoro::Task<> {
        const bool sent = co_await auth.registerAccount(email, name, password, confirmation);
        if (!self) {
            co_return;
        }
        if (!sent) {
            self->m_errorUnderFields = self->takeFieldErrors();
            const AuthState &state = auth.state();
            self->showAuthState(state.error, state.busy);
            co_return;
        }
        self->m_pendingEmail = email;
        self->showStep();
        showNotice(self, QStringLiteral("Verification code sent to ") + email + QStringLiteral("."));
    });
}

void RegisterScreen::verify()
{
    AuthController &auth = m_container.read(authControllerProvider);
    if (auth.state().busy || !m_pendingEmail) {
        return;
    }
    const QString code = m_code->text().trimmed();
    if (!check(m_code, isCode(code), tr("Enter the 6-digit code"))) {
        return;
    }
    clearFocus();
    m_errorUnderFields = false;

    QPointer<RegisterScreen> self(this);
    actions::run(this, [self, &auth, code, email = *m_pendingEmail]() -> QCoro::Task<> {
        const bool signedIn = co_await auth.verifyRegistration(code, email);
        if (!self) {
            co_return;
        }
        if (!signedIn) {
            self->m_errorUnderFields = self->takeFieldErrors();
            const AuthState &state = auth.state();
            self->showAuthState(state.error, state.busy);
            co_return;
        }
        // Signed in: the gate already shows the shell beneath this page.
        if (hasAppNavigator()) {
            appNavigator().popPage(self);
        }
    });
}

void RegisterScreen::backToFirstStep()
{
    if (m_container.read(authControllerProvider).state().busy) {
        return;
    }
    m_pendingEmail.reset();
    m_code->setText(QString());
    m_code->clearError();
    showStep();
}

void RegisterScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), C::surface);
}
