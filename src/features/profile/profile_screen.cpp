/*
 * Shows the signed-in user on a card, with rows beneath that open the account pages or sign out.
 * The constructor builds the widgets first and only then subscribes to the session controller,
 * because the callbacks write to those widgets. From there data flows one way: a change of user
 * goes through showUser() to the avatar, labels and badge, and a change of the busy flag enables
 * or disables the sign-out row. signOut() only starts the controller's logout and changes nothing
 * on the screen itself.
 */
#include "features/profile/profile_screen.h"

#include "core/action_runner.h"
#include "features/auth/auth_controller.h"
#include "features/profile/account_page.h"
#include "features/profile/change_password_screen.h"
#include "features/profile/delete_account_screen.h"
#include "features/profile/edit_profile_screen.h"
#include "theme/theme_colors.h"
#include "widgets/forms/action_row.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <functional>

namespace {

using C = ThemeColors;

constexpr int kAvatarSize = 56;

/// The round indigo avatar with the name's initial.
class Avatar : public QWidget
{
public:
    explicit Avatar(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("avatar"));
        setFixedSize(kAvatarSize, kAvatarSize);
    }

    void setInitial(const QString &initial)
    {
        m_initial = initial;
        // The letter is painted, not held by a label, so assistive tools learn it only through
        // this name.
        setAccessibleName(initial);
        // Schedules a repaint; without it the old letter could stay on screen.
        update();
    }
    [[nodiscard]] const QString &initial() const { return m_initial; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(C::primary);
        painter.drawEllipse(rect());
        QFont f = font();
        // A pixel size, like the fixed 56-pixel circle, so the letter keeps its proportion to it
        // whatever point size the inherited font has.
        f.setPixelSize(22);
        f.setWeight(QFont::Bold);
        painter.setFont(f);
        painter.setPen(C::onPrimary);
        painter.drawText(rect(), Qt::AlignCenter, m_initial);
    }

private:
    QString m_initial;
};

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Names and emails are data: with QLabel's default automatic format, a name such as
    // "<b>Ann</b>" would be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

/// Pushes the page `make` builds; nothing happens when it closes.
std::function<void()> opener(std::function<QWidget *()> make)
{
    // The page is built on the click, not when the row is made, so each opening gets a fresh one.
    // Calling make() inside the check means no page is created when there is no navigator to take
    // it.
    return [make = std::move(make)] {
        if (hasAppNavigator()) {
            appNavigator().open(make());
        }
    };
}

} // namespace

ProfileScreen::ProfileScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Profile"), parent)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    // Who is signed in.
    auto *who = new QWidget;
    auto *whoLayout = new QHBoxLayout(who);
    whoLayout->setContentsMargins(0, 0, 0, 0);
    whoLayout->setSpacing(16);
    m_avatar = new Avatar(who);
    // Keeps the avatar level with the name when a long name or email wraps and the text column
    // grows taller.
    whoLayout->addWidget(m_avatar, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_name = plainLabel(who);
    m_name->setObjectName(QStringLiteral("name"));
    quib::styleText(m_name, 17, QFont::Bold, C::onSurface);
    texts->addWidget(m_name);
    m_email = plainLabel(who);
    m_email->setObjectName(QStringLiteral("email"));
    quib::styleText(m_email, 14, QFont::Normal, C::secondary);
    texts->addWidget(m_email);
    texts->addSpacing(4);
    m_badge = new QuibBadge(QStringLiteral("Member"), QuibAppearance::neutral, who);
    m_badge->setObjectName(QStringLiteral("roleBadge"));
    texts->addWidget(m_badge, 0, Qt::AlignLeft);
    // The stretch of 1 gives the text column the width the avatar leaves over, which the wrapping
    // labels need.
    whoLayout->addLayout(texts, 1);
    layout->addWidget(new QuibCard(who, 20));

    // The account's actions.
    const auto row = [](const QString &label, const char *name, const QString &icon,
                         const QColor &iconColor) {
        auto *r = new ActionRow(label,
            { icon, iconColor, C::onSurface, QFont::Medium, QStringLiteral("chevron_right") });
        r->setObjectName(QLatin1String(name));
        return r;
    };
    auto *edit
        = row(tr("Edit profile"), "editProfile", QStringLiteral("person_outline"), C::secondary);
    connect(edit, &QAbstractButton::clicked, this, opener([] { return new EditProfileScreen; }));
    auto *password
        = row(tr("Change password"), "changePassword", QStringLiteral("lock"), C::secondary);
    connect(
        password, &QAbstractButton::clicked, this, opener([] { return new ChangePasswordScreen; }));
    auto *remove
        = row(tr("Delete my account"), "deleteAccount", QStringLiteral("person_remove"), C::danger);
    connect(
        remove, &QAbstractButton::clicked, this, opener([] { return new DeleteAccountScreen; }));
    layout->addWidget(account_page::rowsCard({ edit, password, remove }));

    m_signOut = new ActionRow(
        tr("Sign out"), { QStringLiteral("logout"), C::danger, C::danger, QFont::DemiBold, {} });
    m_signOut->setObjectName(QStringLiteral("signOut"));
    connect(m_signOut, &QAbstractButton::clicked, this, &ProfileScreen::signOut);
    layout->addWidget(account_page::rowsCard({ m_signOut }));

    setBody(account_page::body(column));

    ProviderContainer &container = providers();
    // Selecting the user and the busy flag separately keeps the two reactions apart: one redraws
    // who is signed in, the other touches only the sign-out row. Both callbacks use this, so their
    // subscriptions are kept in members of the screen.
    m_user = container.select(
        authControllerProvider, [](const AuthState &state) { return state.user; },
        [this](const std::optional<AppUser> &user) { showUser(user); });
    m_busy = container.select(
        authControllerProvider, [](const AuthState &state) { return state.busy; },
        [this](bool busy) { m_signOut->setEnabled(!busy); });
    // The first display comes from this direct read, so it does not depend on the callbacks above
    // having run.
    const AuthState &state = container.read(authControllerProvider).state();
    showUser(state.user);
    m_signOut->setEnabled(!state.busy);
}

ProfileScreen::~ProfileScreen() = default;

QString ProfileScreen::initialOf(const QString &name)
{
    if (name.isEmpty()) {
        return QStringLiteral("?");
    }
    // A whole character as the reader sees it, even when it is built of several code points.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    // For "e" followed by a combining acute accent the boundary is at 2, so both code units are
    // kept and the avatar shows an accented capital. Taking one unit would lose the accent, or
    // split a character stored as a surrogate pair. The fallback of 1 below covers a finder that
    // reports no boundary (-1).
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

// Without a user the avatar shows "?", the name becomes a dash, the email is hidden and the badge
// falls back to "Member". Each widget is set in both cases, so nothing of an earlier user stays
// behind.
void ProfileScreen::showUser(const std::optional<AppUser> &user)
{
    static_cast<Avatar *>(m_avatar)->setInitial(initialOf(user ? user->name : QString()));
    m_name->setText(user ? user->name : QStringLiteral("—"));
    m_email->setText(user ? user->email : QString());
    m_email->setVisible(user.has_value());
    const bool admin = user && user->isAdmin;
    m_badge->setText(admin ? QStringLiteral("Administrator") : QStringLiteral("Member"));
    m_badge->setAppearance(admin ? QuibAppearance::info : QuibAppearance::neutral);
}

void ProfileScreen::signOut()
{
    AuthController &auth = providers().read(authControllerProvider);
    // Asks the controller itself instead of relying on the row being disabled, so a call made
    // while it is busy starts no second logout.
    if (auth.state().busy) {
        return;
    }
    // The controller's busy flag disables the entry; when it ends the gate shows the sign-in.
    actions::run(this, [&auth]() -> QCoro::Task<> { co_await auth.logout(); });
}
