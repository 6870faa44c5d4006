/*
 * Drives the whole signed-in window with simulated clicks and resizes, and checks that the
 * sidebar, the bottom bar, the "More" sheet and the visible screen agree. What links them is
 * shellIndexProvider, a position in the user's table of destinations: a choice writes it and the
 * shell shows the entry standing there. Each test makes a TestApp, then the window on it, and
 * checks ui.ok before going on. Screens are compared as pointers, since a visited one is to be
 * kept, not built again. The QTRY checks stand where a change may need the event loop to arrive.
 */
#include "app/zelqa_app.h"
#include "features/auth/auth_controller.h"
#include "features/shell/bottom_nav_bar.h"
#include "features/shell/desktop_frame.h"
#include "features/shell/desktop_layout.h"
#include "features/shell/home_shell.h"
#include "features/shell/shell_index.h"
#include "features/shell/sidebar.h"
#include "support/run_task.h"
#include "support/signed_in_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/notice.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Without permission keys this member gets the plain table of 13 entries: Learning at 5, My Orders
// at 7, Messages at 9, Help & contact at 12.
const Json kMember = { { "id", 3 }, { "name", "Amina Okafor" }, { "email", "amina@example.org" } };
const Json kAdmin
    = { { "id", 1 }, { "name", "Root" }, { "email", "root@example.org" }, { "is_admin", true } };

constexpr int kWide = SignedInWindow::kWide;
constexpr int kCompact = 800;

using SignedIn = SignedInWindow;

// The new width may take effect only after events have run, so it is awaited before a test looks
// at the layout.
void resize(ZelqaApp &window, int width)
{
    window.resize(width, window.height());
    QTRY_COMPARE(window.width(), width);
}

} // namespace

class HomeShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resizingAcross900KeepsTheScreens()
    {
        TestApp app;
        SignedIn ui(app, kMember);
        QVERIFY(ui.ok);
        QTRY_VERIFY(ui.sidebar());
        QVERIFY(!ui.shell()->bottomBar()->isVisible());

        QTest::mouseClick(ui.child(QStringLiteral("sideLink:My Orders")), Qt::LeftButton);
        QCOMPARE(app.container.read(shellIndexProvider), 7);
        QWidget *orders = ui.shell()->currentScreen();
        QWidget *dashboard = ui.shell()->screen(QStringLiteral("dashboard"));
        QVERIFY(orders && dashboard && orders != dashboard);
        orders->setProperty("scrolledTo", 480); // state only the kept widget knows

        // 899 and 900 are the two sides of the limit: one pixel below it the bar replaces the
        // sidebar, and at 900 the sidebar is back.
        resize(ui.window(), 899);
        QTRY_VERIFY(!ui.sidebar());
        QVERIFY(ui.shell()->bottomBar()->isVisible());
        QCOMPARE(ui.shell()->currentScreen(), orders);
        QCOMPARE(ui.shell()->screen(QStringLiteral("dashboard")), dashboard);
        QCOMPARE(orders->property("scrolledTo").toInt(), 480);
        // The bar counts its own items, not the table's: My Orders is at 7 in the table but is the
        // third primary entry, hence 2.
        QCOMPARE(ui.shell()->bottomBar()->currentIndex(), 2); // Dashboard, AI Tools, My Orders

        // The bar's items lead to the same kept screens.
        QTest::mouseClick(ui.shell()->bottomBar()->button(0), Qt::LeftButton);
        QCOMPARE(ui.shell()->currentScreen(), dashboard);
        QTest::mouseClick(ui.shell()->bottomBar()->button(2), Qt::LeftButton);
        QCOMPARE(ui.shell()->currentScreen(), orders);

        resize(ui.window(), 900);
        QTRY_VERIFY(ui.sidebar());
        QVERIFY(!ui.shell()->bottomBar()->isVisible());
        QCOMPARE(ui.shell()->currentScreen(), orders);
        QVERIFY(ui.child(QStringLiteral("sideLink:My Orders"))->property("selected").toBool());
        QCOMPARE(ui.sidebar()->width(), Sidebar::kWidth);
        QTRY_COMPARE(ui.frame()->page()->width(), 900 - Sidebar::kWidth);
    }

    void compactBarAndMoreSheet()
    {
        TestApp app;
        SignedIn ui(app, kAdmin, kCompact, 14); // "Reports"
        QVERIFY(ui.ok);
        QVERIFY(!ui.sidebar());
        BottomNavBar *bar = ui.shell()->bottomBar();
        QVERIFY(bar->isVisible());
        QStringList labels;
        for (const auto &item : bar->items()) {
            labels << item.label;
        }
        QCOMPARE(labels, QStringList({ "Dashboard", "Orders", "Payments", "Messages", "More" }));
        // Reports is not a primary entry, so the bar marks "More", its fifth item.
        QCOMPARE(bar->currentIndex(), 4);
        QCOMPARE(bar->items().last().icon, QStringLiteral("keyboard_control"));

        QTest::mouseClick(bar->button(4), Qt::LeftButton);
        // The pointer turns null when the sheet is deleted, so the check after the choice can tell
        // a sheet that is gone from one still closing. The lookup sits inside QTRY_VERIFY to be
        // repeated until the sheet exists.
        QPointer<BottomSheet> sheet;
        QTRY_VERIFY((sheet = ui.window().findChild<BottomSheet *>()));
        QCOMPARE(app.container.read(shellIndexProvider), 14); // "More" changes nothing itself
        QVERIFY(ui.child(QStringLiteral("moreRow:Reports"))->property("selected").toBool());
        QVERIFY(!ui.child(QStringLiteral("moreRow:Finance"))->property("selected").toBool());
        QVERIFY(!ui.child(QStringLiteral("moreRow:Orders"))); // primary entries stay in the bar

        QTest::mouseClick(ui.child(QStringLiteral("moreRow:Team tasks")), Qt::LeftButton);
        QTRY_COMPARE(app.container.read(shellIndexProvider), 1);
        // It may have finished closing, and gone, while the choice was awaited.
        QVERIFY(!sheet || sheet->isClosing());
        QCOMPARE(ui.current(), QStringLiteral("Team tasks"));
        // Team tasks, at 1 in the table, is reached through the sheet as well, so "More" stays
        // marked. Item 1 of the bar is another entry: Orders, at 9 in the table.
        QCOMPARE(bar->currentIndex(), 4);

        QTest::mouseClick(bar->button(1), Qt::LeftButton);
        QCOMPARE(ui.current(), QStringLiteral("Orders"));
        QCOMPARE(bar->currentIndex(), 1);
        // The outlined glyph shows that "More" is no longer the marked item.
        QCOMPARE(bar->items().last().icon, QStringLiteral("keyboard_control_outlined"));
        QTRY_VERIFY(!ui.window().findChild<BottomSheet *>());
    }

    void sidebarChoiceClosesPushedPages()
    {
        TestApp app;
        SignedIn ui(app, kAdmin);
        QVERIFY(ui.ok);
        QTRY_VERIFY(ui.sidebar());
        QVERIFY(ui.child<QWidget>(QStringLiteral("adminBadge"))->isVisibleTo(ui.sidebar()));
        // The window opens on Dashboard, which belongs to no group, so no group is open and the
        // Orders link has to be uncovered through its header first.
        QCOMPARE(ui.sidebar()->accordion().openGroup(), QString());

        auto *detail = new QWidget;
        appNavigator().open(detail);
        // The shell's own page counts as one, so a page opened over it makes 2.
        QCOMPARE(appNavigator().depth(), 2);

        QAbstractButton *orders = ui.child(QStringLiteral("sideLink:Orders"));
        // isVisibleTo tells whether the link would show if the sidebar did, so the answer depends
        // on the closed group and not on what hides the sidebar itself.
        QVERIFY(!orders->isVisibleTo(ui.sidebar()));
        QTest::mouseClick(ui.child(QStringLiteral("groupHeader:Operations")), Qt::LeftButton);
        QVERIFY(orders->isVisibleTo(ui.sidebar()));
        QTest::mouseClick(orders, Qt::LeftButton);
        // Checked without waiting: the pushed page is gone by the time the click returns, so it
        // cannot cover the chosen screen.
        QCOMPARE(appNavigator().depth(), 1);
        QCOMPARE(app.container.read(shellIndexProvider), 9);
        QCOMPARE(ui.current(), QStringLiteral("Orders"));
    }

    void widenedOnCatalogueOpensItsGroup()
    {
        TestApp app;
        SignedIn ui(app, kAdmin, kCompact, 4); // "Catalogue"
        QVERIFY(ui.ok);
        resize(ui.window(), kWide);
        QTRY_VERIFY(ui.sidebar());
        const Sidebar *sidebar = ui.sidebar();
        // The window was compact until now; the sidebar that appears opens the group of the
        // current position, here 4, so the selected link can be seen.
        QCOMPARE(sidebar->accordion().openGroup(), QStringLiteral("Management"));
        const auto shown = [&](const char *label) {
            return ui.child(QStringLiteral("sideLink:") + QLatin1String(label))
                ->isVisibleTo(sidebar);
        };
        QVERIFY(shown("Users") && shown("Catalogue") && shown("Research review"));
        QVERIFY(!shown("Team tasks") && !shown("Orders") && !shown("Reports"));
        // These show while Management is the open group: Dashboard has no group, and the links of
        // System and Account do not wait for a header to be opened.
        QVERIFY(shown("Dashboard") && shown("Settings") && shown("Help & contact"));
        QVERIFY(ui.child(QStringLiteral("groupHeader:Management"))->property("open").toBool());

        QTest::mouseClick(ui.child(QStringLiteral("sideLink:Dashboard")), Qt::LeftButton);
        QCOMPARE(ui.current(), QStringLiteral("Dashboard"));
        // Choosing an entry outside the open group leaves that group open; a second click on its
        // own header closes it.
        QCOMPARE(sidebar->accordion().openGroup(), QStringLiteral("Management"));

        QTest::mouseClick(ui.child(QStringLiteral("groupHeader:Management")), Qt::LeftButton);
        QCOMPARE(sidebar->accordion().openGroup(), QString());
        QVERIFY(!shown("Catalogue"));
    }

    void grantedPermissionMovesPositionsButKeepsScreens()
    {
        TestApp app;
        SignedIn ui(app, kMember, kWide, 5); // "Learning"
        QVERIFY(ui.ok);
        QCOMPARE(ui.current(), QStringLiteral("Learning"));
        QWidget *learning = ui.shell()->currentScreen();
        QWidget *dashboard = ui.shell()->screen(QStringLiteral("dashboard"));
        QVERIFY(dashboard); // the first destination counts as visited

        Json granted = kMember;
        granted["can_write_research"] = true;
        // The reply has to be in place before refreshUser asks for the user, or the new permission
        // would not arrive.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(granted));
        runTask(app.container.read(authControllerProvider).refreshUser());

        // The 13 entries become 14: My Research takes place 5 and Learning moves to 6. The stored
        // position stays 5, so another entry is shown, while the screens already built are found
        // by key and remain the same widgets.
        QCOMPARE(ui.shell()->destinations().size(), 14);
        QCOMPARE(ui.current(), QStringLiteral("My Research"));
        QVERIFY(ui.shell()->currentScreen() != learning);
        QCOMPARE(ui.shell()->screen(QStringLiteral("learning")), learning);
        QCOMPARE(ui.shell()->screen(QStringLiteral("dashboard")), dashboard);
        QVERIFY(ui.child(QStringLiteral("sideLink:My Research"))->property("selected").toBool());

        QTest::mouseClick(ui.child(QStringLiteral("sideLink:Learning")), Qt::LeftButton);
        QCOMPARE(ui.shell()->currentScreen(), learning);
    }

    void memberAfterAdminOpensOnTheLastEntry()
    {
        TestApp app;
        SignedIn ui(app, kMember, kWide, 20); // an admin left "Profile" selected
        QVERIFY(ui.ok);
        QCOMPARE(ui.current(), QStringLiteral("Help & contact"));
        QCOMPARE(app.container.read(shellIndexProvider), 20); // clamped only when read
        // Dashboard was not selected here, yet its screen exists, because the first destination is
        // built along with the selected one.
        QVERIFY(ui.shell()->screen(QStringLiteral("dashboard")));
        QVERIFY(ui.child(QStringLiteral("sideLink:Help & contact"))->property("selected").toBool());
    }

    void noticesStayClearOfTheSidebar_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrowest with a sidebar") << 1024;
        QTest::newRow("no sidebar") << kCompact;
    }

    void noticesStayClearOfTheSidebar()
    {
        QFETCH(int, width);
        TestApp app;
        SignedIn ui(app, kMember, width);
        QVERIFY(ui.ok);
        QTRY_COMPARE(ui.sidebar() != nullptr, width >= kDesktopMinWidth);
        const QWidget *pages = ui.frame()->page();
        // Laid out: the pages start where the sidebar ends.
        QTRY_COMPARE(pages->mapTo(&ui.window(), QPoint(0, 0)).x(),
            ui.sidebar() ? ui.sidebar()->mapTo(&ui.window(), QPoint(ui.sidebar()->width(), 0)).x()
                         : 0);
        showNotice(ui.shell(), QStringLiteral("Saved."));
        const auto *bar = ui.child<QWidget>(QStringLiteral("noticeBar"));
        QVERIFY(bar);
        // Mapped to the window's coordinates, in which the bar's geometry is taken to be as well;
        // the page's own coordinates would be off by the sidebar's width.
        const QRect area(pages->mapTo(&ui.window(), QPoint(0, 0)), pages->size());
        QCOMPARE(area.right(), ui.window().rect().right());
        QVERIFY(area.contains(bar->geometry()));
        // One pixel of slack, since the centre of a rectangle is rounded to whole pixels and the
        // two widths may differ in parity.
        QVERIFY(qAbs(bar->geometry().center().x() - area.center().x()) <= 1);
        QCOMPARE(bar->geometry().bottom(), area.bottom() - 24);
        if (const Sidebar *sidebar = ui.sidebar()) {
            const QRect side(sidebar->mapTo(&ui.window(), QPoint(0, 0)), sidebar->size());
            QVERIFY(!bar->geometry().intersects(side));
        }
    }

    void sidebarSignOutResetsThePosition()
    {
        TestApp app;
        // Starts away from 0, and a page is pushed below, so that both resets have something to
        // undo.
        SignedIn ui(app, kMember, kWide, 9);
        QVERIFY(ui.ok);
        QTRY_VERIFY(ui.sidebar());
        appNavigator().open(new QWidget);

        QTest::mouseClick(ui.child(QStringLiteral("signOut")), Qt::LeftButton);
        // The position and the pushed page are reset within the click itself, while the end of the
        // session is awaited further down, as it involves a request to the server.
        QCOMPARE(app.container.read(shellIndexProvider), 0);
        QCOMPARE(appNavigator().depth(), 1);
        auto &auth = app.container.read(authControllerProvider);
        QTRY_COMPARE(auth.state().status, AuthStatus::unauthenticated);
        QCOMPARE(app.server.requests(QStringLiteral("POST"), QStringLiteral("/logout")).size(), 1);
        // Both go once the user is signed out, so the shell is looked up afresh at each try rather
        // than through a pointer kept from before.
        QTRY_VERIFY(!ui.sidebar());
        QTRY_VERIFY(!ui.shell());
    }
};

ZELQA_TEST(HomeShellTest);
#include "home_shell_test.moc"
