/*
 * Reminds a signed-in user with an unverified address to enter the code from the e-mail. The
 * banner follows the address picked by unverifiedEmail() from the session state and hides when
 * there is none. Its button opens a bottom sheet, where verify() sends the code and resend() asks
 * for a new one. On success the sheet reloads the user through the session controller; that state
 * change, not the sheet, makes the banner disappear. Requests can outlive the sheet, so they reach
 * it through a QPointer.
 */
#include "features/auth/verify_email_banner.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "data/member/account_repository.h"
#include "features/auth/auth_controller.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_rules.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using C = ThemeColors;

// Gives an address only for a signed-in user who has not verified it; signed out and verified both
// give none. The banner uses it as its selector and for its first display.
std::optional<QString> unverifiedEmail(const AuthState &state)
{
    if (!state.user || state.user->emailVerified) {
        return std::nullopt;
    }
    return state.user->email;
}

/// The sheet's content: the code, Verify, and "Send a new code".
class VerifySheet : public QWidget
{
public:
    // Builds the sheet with both message labels hidden, so they show only once setError() or
    // setInfo() has a text for them.
    explicit VerifySheet(QWidget *parent = nullptr)
        : QWidget(parent)
        , m_container(providers())
    {
        setObjectName(QStringLiteral("verifySheet"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(0);

        auto *title = new QLabel(QStringLiteral("Verify your email"), this);
        title->setTextFormat(Qt::PlainText);
        quib::styleText(title, 18, QFont::DemiBold, C::onSurface);
        layout->addWidget(title);
        layout->addSpacing(4);
        auto *expiry = new QLabel(QStringLiteral("The code expires after 15 minutes."), this);
        expiry->setTextFormat(Qt::PlainText);
        quib::styleText(expiry, 13, QFont::Normal, C::secondary);
        layout->addWidget(expiry);
        layout->addSpacing(16);

        m_code = new QLineEdit(this);
        m_code->setObjectName(QStringLiteral("code"));
        m_code->setAccessibleName(QStringLiteral("Verification code"));
        m_code->setPlaceholderText(QStringLiteral("000000"));
        m_code->setMaxLength(6);
        // The pattern accepts zero to six digits, so partial input and erasing work while letters
        // are refused. It does not guarantee a full code; verify() tests that.
        m_code->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_code));
        m_code->setInputMethodHints(Qt::ImhDigitsOnly);
        m_code->setAlignment(Qt::AlignCenter);
        QFont codeFont = m_code->font();
        codeFont.setPixelSize(22);
        codeFont.setWeight(QFont::DemiBold);
        codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 8);
        m_code->setFont(codeFont);
        // The theme's sheet fixes the fields' font size; this field is larger.
        m_code->setStyleSheet(QStringLiteral("QLineEdit { font-size: 22px; font-weight: 600; }"));
        // Enter calls verify() directly and does not pass through the button, which is why
        // verify() tests the busy state itself.
        connect(m_code, &QLineEdit::returnPressed, this, [this] { verify(); });
        layout->addWidget(m_code);

        m_error = new QLabel(this);
        m_error->setObjectName(QStringLiteral("codeError"));
        m_error->setTextFormat(Qt::PlainText);
        m_error->setWordWrap(true);
        m_error->setContentsMargins(12, 4, 0, 0);
        quib::styleText(m_error, 12, QFont::Normal, C::error);
        m_error->hide();
        layout->addWidget(m_error);

        m_info = new QLabel(this);
        m_info->setObjectName(QStringLiteral("info"));
        m_info->setTextFormat(Qt::PlainText);
        m_info->setWordWrap(true);
        m_info->setContentsMargins(0, 8, 0, 0);
        quib::styleText(m_info, 13, QFont::Normal, C::successText);
        m_info->hide();
        layout->addWidget(m_info);
        layout->addSpacing(16);

        m_verify = new QuibButton(
            QStringLiteral("Verify"), [this] { verify(); }, QuibVariant::primary, {}, false, true,
            this);
        m_verify->setObjectName(QStringLiteral("verify"));
        layout->addWidget(m_verify);
        layout->addSpacing(8);
        m_resend = new QuibButton(
            QStringLiteral("Send a new code"), [this] { resend(); }, QuibVariant::ghost, {}, false,
            true, this);
        m_resend->setObjectName(QStringLiteral("resend"));
        layout->addWidget(m_resend);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        // The focus is set once control returns to the event loop, after the handling of the show
        // itself, so that it is not taken away again. The field may be gone by then.
        QTimer::singleShot(0, m_code, [code = QPointer<QLineEdit>(m_code)] {
            if (code) {
                code->setFocus(Qt::PopupFocusReason);
            }
        });
    }

private:
    // False once the sheet is closing, even though this widget still exists. Replies use it to
    // avoid a notice or a second close on a sheet the user has dismissed.
    [[nodiscard]] bool isShown() const
    {
        const BottomSheet *sheet = BottomSheet::of(const_cast<VerifySheet *>(this));
        return sheet && !sheet->isClosing();
    }

    // Text, visibility and the field's error look change together; an empty text clears them.
    void setError(const QString &text)
    {
        m_error->setText(text);
        m_error->setVisible(!text.isEmpty());
        AppTheme::setStyleProperty(m_code, "error", !text.isEmpty());
    }

    void setInfo(const QString &text)
    {
        m_info->setText(text);
        m_info->setVisible(!text.isEmpty());
    }

    void verify()
    {
        if (m_verify->isBusy()) {
            return;
        }
        const QString code = m_code->text().trimmed();
        // A short entry such as "123" stops here with a message, and no request is sent.
        if (!form_rules::isSixDigitCode(code)) {
            setError(QStringLiteral("Enter the 6-digit code from the email."));
            return;
        }
        QPointer<VerifySheet> self(this);
        // Copied as a pointer so the coroutine can go on using the container after the sheet is
        // deleted.
        ProviderContainer *container = &m_container;
        actions::run(this,
            [self, container, code]() -> QCoro::Task<> {
                co_await container->read(accountRepositoryProvider).verifyEmail(code);
                // Runs even if the sheet was closed meanwhile, as the banner depends on the
                // reloaded user. It has to follow verifyEmail(), or the reply would still show the
                // address as unverified.
                co_await container->read(authControllerProvider).refreshUser();
                if (self && self->isShown()) {
                    // The notice comes first because closing may end this widget.
                    showNotice(self, QStringLiteral("Your email is verified."));
                    BottomSheet::closeSheetOf(self);
                }
            },
            { .setBusy =
                    [this](bool busy) {
                        m_verify->setBusy(busy);
                        // Clears the old error at the start only; clearing it at the end as well
                        // could wipe the message of this request.
                        if (busy) {
                            setError(QString());
                        }
                    },
                .onError =
                    [this](const QString &message, const ApiException *api) {
                        // The server's message for the "code" field is preferred to the general
                        // one. Failures that are no server reply come without an ApiException and
                        // show the general message.
                        const QString field
                            = api ? api->firstError(QStringLiteral("code")) : QString();
                        setError(field.isEmpty() ? message : field);
                    } });
    }

    // Asks for another code. The reply can also say that the address is already verified, in which
    // case the user is reloaded and the sheet closes without a notice.
    void resend()
    {
        if (m_resend->isBusy()) {
            return;
        }
        QPointer<VerifySheet> self(this);
        ProviderContainer *container = &m_container;
        actions::run(this,
            [self, container]() -> QCoro::Task<> {
                const VerificationResend reply
                    = co_await container->read(accountRepositoryProvider).resendVerificationCode();
                if (reply.verified) {
                    // Verified meanwhile (another device, the link in the e-mail).
                    co_await container->read(authControllerProvider).refreshUser();
                    if (self && self->isShown()) {
                        BottomSheet::closeSheetOf(self);
                    }
                } else if (self && self->isShown()) {
                    // A reply without a message gives an empty text, which hides the line.
                    self->setInfo(reply.message.value_or(QString()));
                }
            },
            { .setBusy =
                    [this](bool busy) {
                        m_resend->setBusy(busy);
                        // Both texts belong to an earlier attempt, so a new request starts with
                        // neither.
                        if (busy) {
                            setError(QString());
                            setInfo(QString());
                        }
                    },
                .onError =
                    [this](const QString &message, const ApiException *api) {
                        // Status 429 means too many requests; it gets its own wording in place of
                        // the server's message.
                        setError(api && api->statusCode() == 429
                                ? QStringLiteral("Please wait a minute before "
                                                 "asking for another code.")
                                : message);
                    } });
    }

    ProviderContainer &m_container;
    QLineEdit *m_code = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_info = nullptr;
    QuibButton *m_verify = nullptr;
    QuibButton *m_resend = nullptr;
};

} // namespace

VerifyEmailBanner::VerifyEmailBanner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("verifyEmailBanner"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 16);
    outer->setSpacing(0);

    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("verifyEmailBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The rule names the box by its object name, so the labels and button inside do not take on
    // the border and background.
    box->setStyleSheet(QStringLiteral("#verifyEmailBox { background-color: %1; "
                                      "border: 1px solid %2; border-radius: 12px; }")
                           .arg(C::warningBackground.name(), C::warningBorder.name()));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(0);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto *icon = new QLabel(box);
    // The pixmap is drawn for the screen's pixel ratio, so it stays sharp on high-density
    // displays.
    icon->setPixmap(Icons::pixmap(u"mark_email_unread", C::warningText, 20, devicePixelRatioF()));
    heading->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Verify your email"), box);
    title->setTextFormat(Qt::PlainText);
    quib::styleText(title, 14, QFont::DemiBold, C::warningText);
    heading->addWidget(title, 1);
    layout->addLayout(heading);
    layout->addSpacing(6);

    m_text = new QLabel(box);
    m_text->setObjectName(QStringLiteral("bannerText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    quib::styleText(m_text, 13, QFont::Normal, C::body);
    layout->addWidget(m_text);
    layout->addSpacing(10);

    auto *enter = new QuibButton(
        QStringLiteral("Enter code"), [this] { openSheet(); }, QuibVariant::primary,
        QStringLiteral("password"), false, false, box);
    enter->setObjectName(QStringLiteral("enterCode"));
    layout->addWidget(enter, 0, Qt::AlignLeft);
    outer->addWidget(box);

    // Selecting the address alone keeps changes such as the busy flag from updating the banner.
    m_user = providers().select(authControllerProvider, &unverifiedEmail,
        [this](const std::optional<QString> &email) { showFor(email); });
    // The subscription covers later changes; this call shows the state as it is now. m_text must
    // already exist, since showFor() writes to it.
    showFor(unverifiedEmail(providers().read(authControllerProvider).state()));
}

VerifyEmailBanner::~VerifyEmailBanner() = default;

// Without an address the old text is left in place, as the banner is hidden then.
void VerifyEmailBanner::showFor(const std::optional<QString> &email)
{
    if (email) {
        m_text->setText(QStringLiteral("We sent a 6-digit code to ") + *email
            + QStringLiteral(". Enter it to verify your account."));
    }
    // With an address but no parent yet, visibility is left alone, and the banner appears together
    // with the parent it is later placed in.
    if (parentWidget()) {
        setVisible(email.has_value());
    } else if (!email) {
        hide(); // not placed yet: showing would make it a window of its own
    }
}

// Builds a new sheet for each opening, so no code or message from an earlier one is carried over.
void VerifyEmailBanner::openSheet()
{
    actions::run(this, [self = QPointer<VerifyEmailBanner>(this)]() -> QCoro::Task<> {
        // The sheet is created only after this test, so none is built for a banner that is gone.
        if (self) {
            co_await BottomSheet::open(self, new VerifySheet);
        }
    });
}
