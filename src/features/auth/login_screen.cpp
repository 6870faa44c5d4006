#include "features/auth/login_screen.h"

#include "app/navigator.h"
#include "core/action_runner.h"
#include "features/auth/account_routes.h"
#include "features/auth/auth_controller.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/brand_logo.h"
#include "widgets/form_field.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using C = ThemeColors;

constexpr int kCardMaxWidth = 400;

// As wide as the window allows, up to the card's maximum, when centred in the page.
class FormCard : public QuibCard
{
public:
    using QuibCard::QuibCard;

    QSize sizeHint() const override { return {kCardMaxWidth, QuibCard::sizeHint().height()}; }
};

QPushButton *textButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

QLabel *centredLabel(const QString &text, int pixelSize, QFont::Weight weight, const QColor &color,
                     QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    quib::styleText(label, pixelSize, weight, color);
    return label;
}

QString errorBoxStyle()
{
    return QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid %3; "
                          "border-radius: 8px; padding: 12px; font-size: 13px; }")
            .arg(C::dangerBackground.name(), C::dangerText.name(),
                 C::withOpacity(C::error, 0.2).name(QColor::HexArgb));
}

} // namespace

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent), m_container(providers())
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto *card = new FormCard(buildForm(), 28);
    card->setMaximumWidth(kCardMaxWidth);
    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget() turned it on: the page shows through

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    m_auth = m_container.select(
            authControllerProvider,
            [](const AuthState &state) { return std::make_pair(state.error, state.busy); },
            [this](const std::pair<std::optional<QString>, bool> &auth) {
                showAuthState(auth.first, auth.second);
            });
    const AuthState &state = m_container.read(authControllerProvider).state();
    showAuthState(state.error, state.busy);
}

LoginScreen::~LoginScreen() = default;

QWidget *LoginScreen::buildForm()
{
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(new BrandLogo(52, 12, form), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(centredLabel(tr("Welcome back"), 22, QFont::Bold, C::onSurface, form));
    layout->addSpacing(4);
    layout->addWidget(centredLabel(tr("Sign in to your Orlavane account."), 13, QFont::Normal,
                                   C::secondary, form));
    layout->addSpacing(24);

    m_email = new FormField(tr("Email Address"), form);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->input()->setPlaceholderText(QStringLiteral("you@example.com"));
    m_email->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    layout->addWidget(m_email);
    layout->addSpacing(16);

    m_password = new FormField(tr("Password"), form);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->input()->setPlaceholderText(QStringLiteral("••••••••"));
    m_eye = m_password->input()->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_eye->setObjectName(QStringLiteral("togglePassword"));
    connect(m_eye, &QAction::triggered, this, [this] { setPasswordHidden(!m_passwordHidden); });
    connect(m_password->input(), &QLineEdit::returnPressed, this, &LoginScreen::submit);
    setPasswordHidden(true);
    layout->addWidget(m_password);

    m_errorBox = new QWidget(form);
    m_errorBox->setObjectName(QStringLiteral("errorBox"));
    auto *errorLayout = new QVBoxLayout(m_errorBox);
    errorLayout->setContentsMargins(0, 12, 0, 0);
    m_errorText = new QLabel(m_errorBox);
    m_errorText->setObjectName(QStringLiteral("errorText"));
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    m_errorText->setStyleSheet(errorBoxStyle());
    errorLayout->addWidget(m_errorText);
    m_errorBox->hide();
    layout->addWidget(m_errorBox);
    layout->addSpacing(20);

    m_signIn = new QuibButton(tr("Sign in"), [this] { submit(); }, QuibVariant::primary, {},
                              false, true, form);
    m_signIn->setObjectName(QStringLiteral("signIn"));
    layout->addWidget(m_signIn);
    layout->addSpacing(8);

    auto *forgot = textButton(tr("Forgot password?"), form);
    forgot->setObjectName(QStringLiteral("forgotPassword"));
    connect(forgot, &QPushButton::clicked, this,
            [this] { showForgotPasswordDialog(this, m_email->text().trimmed()); });
    layout->addWidget(forgot, 0, Qt::AlignHCenter);

    auto *create = textButton(tr("Don't have an account? Create one"), form);
    create->setObjectName(QStringLiteral("createAccount"));
    connect(create, &QPushButton::clicked, this, [] {
        if (hasAppNavigator()) {
            appNavigator().open(makeRegisterScreen());
        }
    });
    layout->addWidget(create, 0, Qt::AlignHCenter);
    return form;
}

void LoginScreen::setPasswordHidden(bool hidden)
{
    m_passwordHidden = hidden;
    m_password->input()->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    // An open eye offers to show the hidden text, a crossed-out one to hide it again.
    m_eye->setIcon(Icons::icon(hidden ? u"visibility" : u"visibility_off", C::hint, 20));
    m_eye->setText(hidden ? tr("Show password") : tr("Hide password"));
    m_eye->setToolTip(m_eye->text());
}

void LoginScreen::submit()
{
    AuthController &auth = m_container.read(authControllerProvider);
    if (auth.state().busy) {
        return; // one sign-in at a time; the earlier messages stay as they are
    }
    const QString email = m_email->text();
    const QString password = m_password->text();
    bool valid = true;
    if (email.contains(u'@')) {
        m_email->clearError();
    } else {
        m_email->setError(tr("Enter a valid email"));
        valid = false;
    }
    if (password.isEmpty()) {
        m_password->setError(tr("Enter your password"));
        valid = false;
    } else {
        m_password->clearError();
    }
    if (!valid) {
        return;
    }
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
    }
    // The outcome reaches the screen through the controller's state: its error, or the gate
    // replacing this screen.
    actions::run(this, [&auth, email = email.trimmed(), password]() -> QCoro::Task<> {
        co_await auth.login(email, password);
    });
}

void LoginScreen::showAuthState(const std::optional<QString> &error, bool busy)
{
    m_errorText->setText(error.value_or(QString()));
    m_errorBox->setVisible(error.has_value());
    m_signIn->setBusy(busy);
}

void LoginScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), C::surface);
}
