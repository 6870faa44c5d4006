/*
 * Shows the member's dashboard screen for a signed-in user and reads the result back from its
 * widgets. SignedIn prepares a fake server with a token, a user and a dashboard reply, and waits
 * until the auth controller reports authenticated; only then does a test create the screen. Each
 * test waits for the view to reach its data or error state before looking at header, stat grid and
 * recent tiles, since these depend on the loaded reply. The later tests replace a reply on the
 * running screen to check that the greeting follows the user and that retry loads the dashboard
 * alone.
 */
#include "features/auth/auth_controller.h"
#include "features/dashboard/user_dashboard_screen.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_page.h"
#include "widgets/stat_grid.h"

#include <QLabel>
#include <QTest>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Shown = AsyncValueViewBase::Shown;

namespace {

Json user(const char *name)
{
    return { { "id", 3 }, { "name", name }, { "email", "amina@example.org" },
        { "email_verified_at", "2024-01-01T00:00:00Z" } };
}

/// A TestApp with a signed-in member whose dashboard answers `dashboard`.
struct SignedIn
{
    explicit SignedIn(const Json &dashboard, const char *name = "Amina")
    {
        // Token and replies are in place before the auth controller is read below, so its sign-in
        // finds both.
        app.saveToken(QStringLiteral("t0k3n"));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(user(name)));
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/dashboard"), FakeReply::json(dashboard));
        auto &auth = app.container.read(authControllerProvider);
        // Without this wait a screen could be built before the user's name is known.
        QTRY_VERIFY(auth.state().status == AuthStatus::authenticated);
    }

    TestApp app;
};

// Returns a marker if the header is missing, so a comparison fails with a readable text where a
// null pointer would crash.
QString greeting(const UserDashboardScreen &screen)
{
    auto *header = screen.findChild<QuibPageHeader *>(QStringLiteral("dashboardHeader"));
    return header ? header->title() : QStringLiteral("<no header>");
}

// Lists the tile titles in the order findChildren returns them. Each tile must contain a label
// named "title", because the pointer is used unchecked.
QStringList recentTitles(const UserDashboardScreen &screen)
{
    QStringList titles;
    for (auto *tile : screen.findChildren<QWidget *>(QStringLiteral("recentTile"))) {
        titles << tile->findChild<QLabel *>(QStringLiteral("title"))->text();
    }
    return titles;
}

} // namespace

class UserDashboardScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyDashboardShowsOnlyTheGreeting()
    {
        // Json::object() gives {}, a valid dashboard without entries; a default Json would be sent
        // as null.
        SignedIn s(Json::object());
        UserDashboardScreen screen;
        screen.resize(800, 600);
        screen.show();
        QTRY_COMPARE(screen.view().shown(), Shown::data);

        QCOMPARE(screen.title(), QStringLiteral("Dashboard"));
        QCOMPARE(greeting(screen), QStringLiteral("Welcome back, Amina"));
        auto *grid = screen.findChild<StatGrid *>();
        QVERIFY(grid);
        // With no stats the grid is still there but has no tiles, whereas the recent activity card
        // is left out entirely.
        QCOMPARE(grid->tiles().size(), 0);
        QVERIFY(!screen.findChild<QuibCard *>(QStringLiteral("recentActivity")));
    }

    void showsStatsAndRecentItems()
    {
        // The entries differ in what they lack: the second stat has no value, the second item has
        // only a label, and the third has a null title and no label.
        SignedIn s(Json {
            { "stats",
                { { { "label", "Orders" }, { "value", 3 } }, { { "label", "Plans" } },
                    { { "label", "Keys" }, { "value", "2" }, { "hint", "active" } } } },
            { "recent",
                { { { "title", "Order #41" }, { "subtitle", "2 days ago" }, { "status", "paid" } },
                    { { "label", "Plan renewed" } },
                    { { "title", nullptr }, { "amount", 5 } } } } });
        UserDashboardScreen screen;
        screen.resize(1000, 800);
        screen.show();
        QTRY_COMPARE(screen.view().shown(), Shown::data);

        auto *grid = screen.findChild<StatGrid *>();
        QCOMPARE(grid->tiles().size(), 3);
        QCOMPARE(grid->stats()[0].value, QStringLiteral("3"));
        // The missing value yields an empty text, and the card still takes its place in the grid.
        QCOMPARE(grid->stats()[1].value, QString());

        QVERIFY(screen.findChild<QuibCard *>(QStringLiteral("recentActivity")));
        // The title falls back step by step: "title" for the first item, "label" for the second,
        // and a dash for the third, which has neither.
        QCOMPARE(recentTitles(screen),
            (QStringList { QStringLiteral("Order #41"), QStringLiteral("Plan renewed"),
                QStringLiteral("—") }));
        const auto tiles = screen.findChildren<QWidget *>(QStringLiteral("recentTile"));
        QCOMPARE(tiles[0]->findChild<QLabel *>(QStringLiteral("subtitle"))->text(),
            QStringLiteral("2 days ago"));
        // An item without a subtitle gets no subtitle label at all, not an empty one.
        QVERIFY(!tiles[1]->findChild<QLabel *>(QStringLiteral("subtitle")));
        auto *badge = tiles[0]->findChild<QuibStatusBadge *>();
        QVERIFY(badge);
        // The raw status "paid" is shown capitalised and selects the success appearance. Items
        // without a status get no badge.
        QCOMPARE(badge->text(), QStringLiteral("Paid"));
        QCOMPARE(badge->appearance(), QuibAppearance::success);
        QVERIFY(!tiles[1]->findChild<QuibStatusBadge *>());
    }

    void greetingFollowsTheUser()
    {
        // An empty name leaves the greeting with its trailing comma and space, which the
        // comparison below includes.
        SignedIn s(Json::object(), "");
        UserDashboardScreen screen;
        screen.show();
        QTRY_COMPARE(screen.view().shown(), Shown::data);
        QCOMPARE(greeting(screen), QStringLiteral("Welcome back, "));

        // The reply has to change before refreshUser() runs, as that call fetches /user again. The
        // same screen object must then pick up the new name.
        s.app.server.on(
            QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(user("Juma")));
        runTask(s.app.container.read(authControllerProvider).refreshUser());
        QTRY_COMPARE(greeting(screen), QStringLiteral("Welcome back, Juma"));
    }

    void failureShowsRetryWhichReloadsOnlyTheDashboard()
    {
        // These braces make "stats" an object with a label, not a list, so the reply arrives with
        // status 200 but fails to parse.
        SignedIn s(Json { { "stats", { { "label", "not a list" } } } });
        UserDashboardScreen screen;
        screen.show();
        QTRY_COMPARE(screen.view().shown(), Shown::error);
        auto *retry = screen.findChild<QWidget *>(QStringLiteral("retry"));
        QVERIFY(retry);

        // Counted after the error is on screen, when sign-in is long done, so that later /user
        // requests would stand out.
        const auto userRequests
            = s.app.server.requests(QStringLiteral("GET"), QStringLiteral("/user")).size();
        // The delay holds the reload open long enough to observe isRefreshing() while the error is
        // still shown.
        s.app.server.on(QStringLiteral("GET"), QStringLiteral("/dashboard"),
            FakeReply::json({ { "stats", { { { "label", "Orders" }, { "value", 1 } } } } })
                .after(200ms));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(screen.view().isRefreshing());
        QCOMPARE(screen.view().shown(), Shown::error); // no spinner page while it reloads
        QTRY_COMPARE(screen.view().shown(), Shown::data);
        QCOMPARE(screen.findChild<StatGrid *>()->tiles().size(), 1);
        // An unchanged count proves that retry did not load the user again.
        QCOMPARE(s.app.server.requests(QStringLiteral("GET"), QStringLiteral("/user")).size(),
            userRequests);
    }
};

ZELQA_TEST(UserDashboardScreenTest);
#include "user_dashboard_screen_test.moc"
