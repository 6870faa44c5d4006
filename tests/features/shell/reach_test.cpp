#include "app/zelqa_app.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_list_page.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/finance/finance_pin_gate.h"
#include "features/admin/tasks/admin_task_form_screen.h"
#include "features/auth/auth_controller.h"
#include "features/profile/edit_profile_screen.h"
#include "features/shell/home_shell.h"
#include "features/shell/shell_index.h"
#include "support/list_rows.h"
#include "support/signed_in_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/lists/card_list_page.h"
#include "widgets/lists/tabbed_lists_page.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/spinner.h"

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace reach_test {

const Json kReachMember
    = { { "id", 3 }, { "name", "Amina Okafor" }, { "email", "amina@example.org" },
          { "can_write_research", true }, { "can_access_studio", true } };
const Json kReachAdmin
    = { { "id", 1 }, { "name", "Root" }, { "email", "root@example.org" }, { "is_admin", true } };
const Json kReachUser = { { "id", 7 }, { "name", "Amina Mushi" }, { "email", "amina@example.com" },
    { "status", "active" } };
/// Where an accessible object sits, for the failure message.
QString describe(QAccessibleInterface *iface)
{
    QStringList path;
    for (QObject *o = iface->object(); o; o = o->parent()) {
        if (!o->objectName().isEmpty() || path.isEmpty()) {
            path.prepend(
                QString::fromLatin1(o->metaObject()->className()) + u'#' + o->objectName());
        }
        if (path.size() >= 4) {
            break;
        }
    }
    if (!iface->object() && iface->parent()) {
        path << describe(iface->parent()) + QStringLiteral(" > row");
    }
    return QStringLiteral("role %1: ").arg(int(iface->role())) + path.join(QStringLiteral(" / "));
}

/// Screen readers name these by what they hold; their rows and controls are checked one by one.
bool isContainer(QAccessibleInterface *iface)
{
    QObject *object = iface->object();
    return qobject_cast<QScrollArea *>(object) || qobject_cast<QAbstractItemView *>(object);
}

/// A row of a list: an item, or a row that opens something (a button without a widget).
bool isRow(QAccessibleInterface *iface)
{
    const QAccessible::Role role = iface->role();
    return role == QAccessible::ListItem || role == QAccessible::Cell
        || role == QAccessible::TreeItem || (role == QAccessible::Button && !iface->object());
}

void collectUnnamed(QAccessibleInterface *iface, QStringList &unnamed)
{
    if (!iface || iface->state().invisible) {
        return;
    }
    // A control is what Tab reaches; a view that takes focus only on a click (to hear F5) is not.
    const auto *widget = qobject_cast<QWidget *>(iface->object());
    const bool reachable
        = widget ? bool(widget->focusPolicy() & Qt::TabFocus) : iface->state().focusable;
    const bool control = (reachable && !isContainer(iface)) || isRow(iface);
    if (control && iface->text(QAccessible::Name).trimmed().isEmpty()) {
        unnamed << describe(iface);
    }
    for (int i = 0; i < iface->childCount(); ++i) {
        collectUnnamed(iface->child(i), unnamed);
    }
}

/// The focusable controls and list rows on screen in `window` that have no accessible name.
QStringList unnamedIn(QWidget *window)
{
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    unnamed.removeDuplicates();
    return unnamed;
}

bool settled(QWidget *window)
{
    const auto spinners = window->findChildren<Spinner *>();
    return std::none_of(
        spinners.begin(), spinners.end(), [](Spinner *spinner) { return spinner->isVisible(); });
}

/// What in `page` still waits for its rows: a list without any, an empty state, a failed load.
QString notYetShown(QWidget *page)
{
    static const QRegularExpression emptyState(QStringLiteral("^(no[A-Z]\\w*|\\w*[eE]mpty\\w*)$"));
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (!widget->isVisible()) {
            continue;
        }
        if (auto *view = qobject_cast<AsyncValueViewBase *>(widget);
            view && view->shown() == AsyncValueViewBase::Shown::error) {
            return QStringLiteral("error: ") + view->errorText();
        }
        if (auto *paged = qobject_cast<AdminListPage *>(widget);
            paged && paged->view().shown() == AsyncValueViewBase::Shown::error) {
            return QStringLiteral("error: ") + paged->view().errorText();
        }
        if (auto *list = qobject_cast<CardListPage *>(widget); list && !list->list()) {
            return QStringLiteral("no rows in ") + list->title();
        }
        if (auto *list = qobject_cast<QAbstractItemView *>(widget);
            list && (!list->model() || list->model()->rowCount() == 0)) {
            return QStringLiteral("no rows in ") + list->objectName();
        }
        if (emptyState.match(widget->objectName()).hasMatch()) {
            return QStringLiteral("empty: ") + widget->objectName();
        }
    }
    return {};
}

/// The first tabbed page in `page` (or `page` itself) that shows.
TabbedListsPage *tabsIn(QWidget *page)
{
    if (auto *tabbed = qobject_cast<TabbedListsPage *>(page)) {
        return tabbed;
    }
    for (auto *tabbed : page->findChildren<TabbedListsPage *>()) {
        if (tabbed->isVisible()) {
            return tabbed;
        }
    }
    return nullptr;
}

/// Reads the page `pageNow` finds as a screen reader would, once its rows are there, and each
/// of its tabs in turn; what is missing or nameless goes to `faults`, headed by `where`. The page
/// is found anew at each look: a tab may replace its page while its rows load.
void readPage(QWidget *window, const std::function<QWidget *()> &pageNow, const QString &where,
    QStringList &faults)
{
    const auto waiting = [&]() -> QString {
        QWidget *page = pageNow();
        return page ? notYetShown(page) : QStringLiteral("the page went");
    };
    if (!QTest::qWaitFor([&] { return settled(window) && waiting().isEmpty(); }, 10000)) {
        faults << where + QStringLiteral(": ") + waiting();
    }
    QWidget *page = pageNow();
    TabbedListsPage *tabbed = page ? tabsIn(page) : nullptr;
    if (!tabbed) {
        for (const QString &unnamed : unnamedIn(window)) {
            faults << where + QStringLiteral(": ") + unnamed;
        }
        return;
    }
    for (int tab = 0; tab < tabbed->tabCount(); ++tab) {
        tabbed->showTab(tab);
        const QPointer<TabbedListsPage> host(tabbed);
        readPage(
            window,
            [host, tab]() -> QWidget * {
                if (!host) {
                    return nullptr;
                }
                QWidget *shown = host->tabPage(tab);
                return shown ? shown : host.data();
            },
            where + QStringLiteral(" > ") + tabbed->tabs()->tabText(tab), faults);
        if (!host) {
            return;
        }
    }
}

/// A finder for a page that stays once open.
std::function<QWidget *()> fixed(QWidget *page)
{
    return [guard = QPointer<QWidget>(page)]() -> QWidget * { return guard.data(); };
}

/// The position of the destination with `key` in `shell`'s table.
int positionOf(const HomeShell *shell, const QString &key)
{
    const QList<Destination> &table = shell->destinations();
    const auto found = std::find_if(
        table.begin(), table.end(), [&key](const Destination &d) { return d.key == key; });
    return int(found - table.begin());
}

/// Types the PIN into the finance lock and presses "Unlock"; the tabs show once it opens.
void unlockFinance(QWidget *page)
{
    FinancePinGate *gate = nullptr;
    QTRY_VERIFY((gate = page->findChild<FinancePinGate *>()) && gate->isVisible());
    QTest::keyClicks(gate->field(), list_rows::financePin());
    QTest::mouseClick(gate->unlockButton(), Qt::LeftButton);
    QTRY_VERIFY(tabsIn(page));
}

/// Presses Tab until `target` has the keyboard; false when a whole round never reaches it.
// A sidebar replaced when the window's width settles lingers hidden until the event loop deletes
// it, so a name finds the shown widget, and is looked up afresh at every press.
QWidget *named(QWidget *window, const QString &objectName)
{
    const QList<QWidget *> matches = window->findChildren<QWidget *>(objectName);
    for (QWidget *match : matches) {
        if (match->isVisible()) {
            return match;
        }
    }
    return matches.value(0);
}

bool tabTo(QWidget *window, const std::function<QWidget *()> &target)
{
    for (int presses = 0; presses < 400; ++presses) {
        if (QWidget *wanted = target(); wanted && QApplication::focusWidget() == wanted) {
            return true;
        }
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window, Qt::Key_Tab);
    }
    return false;
}

bool tabTo(QWidget *window, QWidget *target)
{
    return tabTo(window, [target] { return target; });
}

bool tabTo(QWidget *window, const QString &objectName)
{
    const auto target = [=] { return named(window, objectName); };
    // The shell may still be filling its sidebar: Tab presses alone never let it show.
    if (!QTest::qWaitFor([&] {
            const QWidget *shown = target();
            return shown && shown->isVisible();
        })) {
        return false;
    }
    return tabTo(window, target);
}

void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace reach_test

using namespace reach_test;

class ReachTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlHasAName_data()
    {
        QTest::addColumn<Json>("user");
        QTest::newRow("member") << kReachMember;
        QTest::newRow("admin") << kReachAdmin;
    }

    // Every destination, each of its tabs and the pages of the System hub, with a row in each
    // list: every row's name is read, as a screen reader reads it.
    void everyControlHasAName()
    {
        QFETCH(Json, user);
        const bool admin = user.contains("is_admin");
        TestApp app;
        SignedInWindow ui(app, user, SignedInWindow::kWide, 0, list_rows::route);
        QVERIFY(ui.ok);

        QStringList faults;
        const int count = int(ui.shell()->destinations().size());
        for (int index = 0; index < count; ++index) {
            app.container.set(shellIndexProvider, index);
            QTRY_COMPARE(ui.shell()->selected(), index);
            QTRY_VERIFY(ui.shell()->currentScreen() && ui.shell()->currentScreen()->isVisible());
            QWidget *screen = ui.shell()->currentScreen();
            if (ui.shell()->destinations().at(index).key == QStringLiteral("admin-finance")) {
                unlockFinance(screen);
            }
            readPage(&ui.window(), fixed(screen), ui.current(), faults);
        }

        if (admin) {
            // The System hub's tiles open the consoles behind them; a press opens as a click.
            app.container.set(
                shellIndexProvider, positionOf(ui.shell(), QStringLiteral("admin-system")));
            QTRY_COMPARE(ui.current(), QStringLiteral("Settings"));
            const QList<QuibCard *> tiles = ui.shell()->currentScreen()->findChildren<QuibCard *>();
            QVERIFY(!tiles.isEmpty());
            for (QuibCard *tile : tiles) {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(tile);
                QCOMPARE(iface->role(), QAccessible::Button);
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QTRY_COMPARE(appNavigator().depth(), 2);
                readPage(&ui.window(), fixed(appNavigator().top()),
                    QStringLiteral("Settings > ") + tile->accessibleName(), faults);
                appNavigator().popToFirst();
                QTRY_COMPARE(appNavigator().depth(), 1);
            }
        }

        // One form of the area, over the shell.
        appNavigator().open(admin ? static_cast<QWidget *>(new AdminTaskFormScreen(std::nullopt))
                                  : new EditProfileScreen);
        QTRY_VERIFY(settled(&ui.window()));
        faults << unnamedIn(&ui.window());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void keyboardAloneSignsInMovesAroundAndUsesASheet()
    {
        TestApp app;
        app.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), [](const RecordedRequest &) {
            return FakeReply::json({ { "data", Json::array() } });
        });
        app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "token", "t0k3n" }, { "user", kReachAdmin } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/users"),
            FakeReply::json({ { "data", { kReachUser } } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/users/7"),
            FakeReply::json({ { "data", kReachUser } }));
        ZelqaApp window;
        window.resize(SignedInWindow::kWide, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Sign in: the address has the keyboard from the start.
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("root@example.org"));
        press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret"));
        press(Qt::Key_Return);
        QTRY_VERIFY(window.findChild<HomeShell *>());
        const auto link = [&](const QString &label) {
            return named(&window, QStringLiteral("sideLink:") + label);
        };
        const auto current = [&] {
            const HomeShell *shell = window.findChild<HomeShell *>();
            return shell->destinations().at(shell->selected()).label;
        };

        // Tab to a group, Enter opens it, the arrows walk into it, Enter chooses.
        QVERIFY(tabTo(&window, QStringLiteral("groupHeader:Management")));
        press(Qt::Key_Return);
        QTRY_VERIFY(link(QStringLiteral("Users"))->isVisible());
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), link(QStringLiteral("Users")));
        press(Qt::Key_Return);
        QTRY_COMPARE(current(), QStringLiteral("Users"));

        QVERIFY(tabTo(&window, QStringLiteral("sideLink:Team notes")));
        press(Qt::Key_Return);
        QTRY_COMPARE(current(), QStringLiteral("Team notes"));
        press(Qt::Key_Up);
        press(Qt::Key_Return);
        QTRY_COMPARE(current(), QStringLiteral("AI Assistant"));

        // Back to the users: a row opens with Enter; its confirmation takes and gives back
        // the keyboard.
        QVERIFY(tabTo(&window, QStringLiteral("sideLink:Users")));
        press(Qt::Key_Return);
        QTRY_COMPARE(current(), QStringLiteral("Users"));
        QListView *list = nullptr;
        QTRY_VERIFY(
            (list = window.findChild<HomeShell *>()->currentScreen()->findChild<QListView *>())
            && list->model()->rowCount() == 1);
        QVERIFY(tabTo(&window, list));
        press(Qt::Key_Return);
        QPointer<QWidget> toggle;
        QTRY_VERIFY((toggle = window.findChild<QWidget *>(QStringLiteral("toggleStatus")))
            && toggle->isVisible());
        QVERIFY(tabTo(&window, toggle));
        press(Qt::Key_Return);
        QPointer<BottomSheet> sheet;
        QTRY_VERIFY((sheet = window.findChild<BottomSheet *>()));
        QTRY_VERIFY(sheet && sheet->isAncestorOf(QApplication::focusWidget()));
        press(Qt::Key_Escape);
        QTRY_VERIFY(!sheet || sheet->isClosing());
        QVERIFY(toggle);
        QTRY_COMPARE(QApplication::focusWidget(), toggle.data());
    }

    // F6 and Shift+F6 move between the sidebar's selected entry and the page's first control,
    // from wherever the focus is.
    void f6MovesBetweenTheSidebarAndThePage_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("F6") << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Shift+F6") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }

    void f6MovesBetweenTheSidebarAndThePage()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        TestApp app;
        SignedInWindow ui(app, kReachAdmin, SignedInWindow::kWide, 0, list_rows::route);
        QVERIFY(ui.ok);
        ui.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ui.window()));
        app.container.set(
            shellIndexProvider, positionOf(ui.shell(), QStringLiteral("admin-orders")));
        QTRY_COMPARE(ui.current(), QStringLiteral("Orders"));
        QWidget *screen = ui.shell()->currentScreen();
        QTRY_VERIFY(settled(&ui.window()) && notYetShown(screen).isEmpty());
        QWidget *entry = named(&ui.window(), QStringLiteral("sideLink:Orders"));
        QVERIFY(entry);

        entry->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), entry);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, modifiers);
        QVERIFY(screen->isAncestorOf(QApplication::focusWidget()));
        QWidget *first = QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, modifiers);
        QCOMPARE(QApplication::focusWidget(), entry);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, modifiers);
        QCOMPARE(QApplication::focusWidget(), first);

        // From deep in the page, with text in a box: back to the entry.
        auto *search = screen->findChild<AdminSearchField *>();
        search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(search, QStringLiteral("ORD"));
        QTest::keyClick(search, Qt::Key_F6, modifiers);
        QCOMPARE(QApplication::focusWidget(), entry);
        QCOMPARE(search->text(), QStringLiteral("ORD"));
    }

    // Tab goes down an admin list as the eye does: the app bar, the search box, the chips under
    // it, then the list.
    void tabOnAnAdminListFollowsThePageDown()
    {
        TestApp app;
        SignedInWindow ui(app, kReachAdmin, SignedInWindow::kWide, 0, list_rows::route);
        QVERIFY(ui.ok);
        ui.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ui.window()));
        app.container.set(
            shellIndexProvider, positionOf(ui.shell(), QStringLiteral("admin-orders")));
        QTRY_COMPARE(ui.current(), QStringLiteral("Orders"));
        QWidget *screen = ui.shell()->currentScreen();
        QTRY_VERIFY(settled(&ui.window()) && notYetShown(screen).isEmpty());
        QWidget *list = screen->findChild<QWidget *>(QStringLiteral("orderList"));
        QWidget *search = screen->findChild<AdminSearchField *>();
        QWidget *chips = screen->findChild<AdminFilterBar *>(QStringLiteral("statusChips"));
        QWidget *refresh = screen->findChild<QWidget *>(QStringLiteral("refreshButton"));
        QVERIFY(list && search && chips && refresh);

        named(&ui.window(), QStringLiteral("sideLink:Orders"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QList<QWidget *> reached { QApplication::focusWidget() };
        while (reached.size() < 60 && reached.constLast() != list) {
            press(Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        const auto firstIn = [&reached](const QWidget *part) {
            return std::find_if(reached.begin(), reached.end(), [part](QWidget *w) {
                return w == part || part->isAncestorOf(w);
            }) - reached.begin();
        };
        QVERIFY(reached.constLast() == list);
        QVERIFY(firstIn(refresh) < firstIn(search));
        QVERIFY(firstIn(search) < firstIn(chips));
        QVERIFY(firstIn(chips) < firstIn(list));
    }
};

ZELQA_TEST(ReachTest);
#include "reach_test.moc"
