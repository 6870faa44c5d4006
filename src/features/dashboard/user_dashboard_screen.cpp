/*
 * Builds the dashboard page, which changes for two reasons. Data from the dashboard provider
 * arrives through watchAsync(), which has buildBody() turn it into a scrolling column, while a
 * subscription to the signed-in user's name only rewrites the greeting. Both paths meet in
 * showGreeting(), which reads the user afresh and writes to the header that buildBody() made last.
 * The helpers in the anonymous namespace turn the recent items into rows that also carry names for
 * screen readers.
 */
#include "features/dashboard/user_dashboard_screen.h"

#include "data/member/dashboard_repository.h"
#include "features/auth/auth_controller.h"
#include "features/auth/verify_email_banner.h"
#include "features/kit/notification_bell.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/accessible_role.h"
#include "widgets/async_value_view.h"
#include "widgets/divider.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_page.h"
#include "widgets/quib/quib_text.h"
#include "widgets/stat_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The notification bell at the app bar's end.
QWidget *makeBell()
{
    return new NotificationBell;
}

// At the top of the loaded page; it takes no space while there is nothing to verify.
QWidget *makeVerifyEmailBanner()
{
    return new VerifyEmailBanner;
}

QLabel *rowLabel(const QString &text, AppTheme::TextRole role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel guesses the format by default, so item text that looks like markup would be rendered
    // as such; plain text shows it literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AppTheme::setTextRole(label, role);
    return label;
}

/// One recent item as a plain row that does not react to clicks.
QWidget *makeRecentTile(const RecentItem &item)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("recentTile"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(16);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const auto title = item.text("title");
    const auto label = item.text("label");
    // The title wins, then the label, then a dash, so a row has a first line even when the item
    // carries neither.
    auto *titleLabel = rowLabel(title ? *title
            : label                   ? *label
                                      : QStringLiteral("—"),
        AppTheme::TextRole::tileTitle, row);
    titleLabel->setObjectName(QStringLiteral("title"));
    texts->addWidget(titleLabel);
    // Collects the row's spoken name in visual order, starting from the text really shown, so a
    // fallback is read out too. "Order 12" with subtitle "2 items" and a badge named "Paid"
    // becomes "Order 12, 2 items, Paid".
    QStringList heard { titleLabel->text() };
    if (const auto subtitle = item.text("subtitle")) {
        auto *subtitleLabel = rowLabel(*subtitle, AppTheme::TextRole::tileSubtitle, row);
        subtitleLabel->setObjectName(QStringLiteral("subtitle"));
        texts->addWidget(subtitleLabel);
        heard << *subtitle;
    }
    // The stretch gives the texts the spare width, which pushes a badge to the row's far end.
    layout->addLayout(texts, 1);

    if (const auto status = item.text("status")) {
        auto *badge = new QuibStatusBadge(*status, row);
        layout->addWidget(badge, 0, Qt::AlignVCenter);
        heard << badge->accessibleName();
    }
    // A row of a list to a screen reader, read as one line.
    accessible_role::set(row, QAccessible::ListItem);
    row->setAccessibleName(heard.join(QStringLiteral(", ")));
    return row;
}

/// The light grey page behind the dashboard.
class SurfacePage : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The painter is a temporary, so it is destroyed at the end of this statement and painting
        // has finished before the event handler returns.
        QPainter(this).fillRect(rect(), ThemeColors::surface);
    }
};

QWidget *makeRecentList(const std::vector<RecentItem> &items)
{
    auto *list = new QWidget;
    accessible_role::set(list, QAccessible::List);
    list->setAccessibleName(QStringLiteral("Recent activity"));
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Dividers go only between rows: three items get two, and a single item gets none.
        if (i > 0) {
            layout->addWidget(makeDivider(list));
        }
        layout->addWidget(makeRecentTile(items[i]));
    }
    return list;
}

} // namespace

UserDashboardScreen::UserDashboardScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Dashboard"), parent)
{
    if (QWidget *bell = makeBell()) {
        addAction(bell);
        auto *gap = new QWidget(this);
        gap->setFixedWidth(4);
        addAction(gap);
    }

    auto *page = new SurfacePage(this);
    auto *pageLayout = new QVBoxLayout(page);
    // Without margins the view reaches the page's edges; buildBody() adds its own 16 pixels inside
    // the scrolling content.
    pageLayout->setContentsMargins(0, 0, 0, 0);

    // Only the dashboard reloads: the bell's count and other providers stay as they are.
    m_view = watchAsync(
        page, userDashboardProvider,
        [this](
            const DashboardData &data, AsyncValueViewBase &view) { return buildBody(data, view); },
        refreshOf(userDashboardProvider));
    pageLayout->addWidget(m_view);
    setBody(page);

    // The selector reduces the auth state to the name, with nullopt for no user, so being signed
    // out stays distinct from an empty name. The callback ignores the value it is handed because
    // showGreeting() reads the provider itself, as it must when buildBody() calls it.
    m_user = providers().select(
        authControllerProvider,
        [](const AuthState &state) {
            return state.user ? std::optional<QString>(state.user->name) : std::nullopt;
        },
        [this](const std::optional<QString> &) { showGreeting(); });
}

UserDashboardScreen::~UserDashboardScreen() = default;

// Makes a fresh widget tree from the data and repoints m_header at the new header. It uses the
// view it is passed, not m_view, so it does not depend on watchAsync() having returned and the
// member being set.
QWidget *UserDashboardScreen::buildBody(const DashboardData &data, AsyncValueViewBase &view)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The viewport would otherwise fill itself with its palette colour and hide the grey of
    // SurfacePage.
    scroll->viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    if (QWidget *banner = makeVerifyEmailBanner()) {
        column->addWidget(banner);
    }

    // The title starts empty and is filled by showGreeting() below, which needs m_header to be
    // assigned first.
    m_header = new QuibPageHeader(
        QString(), QStringLiteral("Your access and orders at a glance."), content);
    m_header->setObjectName(QStringLiteral("dashboardHeader"));
    m_header->setRefreshButton(view.makeRefreshButton());
    showGreeting();
    column->addWidget(m_header);

    column->addSpacing(16);
    column->addWidget(new StatGrid(StatGrid::tilesOf(data.stats), content));

    // With no recent items the heading and its spacing are left out along with the card.
    if (!data.recent.empty()) {
        column->addSpacing(24);
        column->addWidget(new QuibSectionLabel(QStringLiteral("Recent activity"), content));
        column->addSpacing(10);
        auto *card = new QuibCard(makeRecentList(data.recent), 0, {}, false, content);
        card->setObjectName(QStringLiteral("recentActivity"));
        column->addWidget(card);
    }
    // Takes up the leftover height, so short content stays at the top instead of being spread over
    // the viewport.
    column->addStretch(1);

    scroll->setWidget(content);
    // setWidget() turns the fill on; the grey page shows through instead.
    content->setAutoFillBackground(false);
    return scroll;
}

void UserDashboardScreen::showGreeting()
{
    // A name change can arrive while no header exists, before the first body is built or after one
    // was destroyed. Nothing is lost by returning, since buildBody() calls this again for the next
    // header.
    if (!m_header) {
        return;
    }
    const auto &user = providers().read(authControllerProvider).state().user;
    m_header->setTitle(
        user ? QStringLiteral("Welcome back, ") + user->name : QStringLiteral("Welcome back"));
}
