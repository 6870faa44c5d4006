#include "app/navigator.h"
#include "app/zelqa_app.h"
#include "features/admin/tasks/admin_task_form_screen.h"
#include "features/auth/auth_controller.h"
#include "features/profile/edit_profile_screen.h"
#include "features/shell/home_shell.h"
#include "features/shell/shell_index.h"
#include "support/signed_in_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include <functional>
#include "widgets/bottom_sheet.h"
#include "widgets/spinner.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace reach_test {

const Json kReachMember = {{"id", 3}, {"name", "Amina Okafor"}, {"email", "amina@example.org"},
                      {"can_write_research", true}, {"can_access_studio", true}};
const Json kReachAdmin
        = {{"id", 1}, {"name", "Root"}, {"email", "root@example.org"}, {"is_admin", true}};
const Json kReachUser = {{"id", 7}, {"name", "Amina Mushi"}, {"email", "amina@example.com"},
                    {"status", "active"}};
const Json kReachOrder = {{"id", 41}, {"title", "Writer Pro"}, {"status", "confirmed"},
                     {"amount_label", "TZS 25,000"}, {"order_number", "ORD-41"}};

/// Where an accessible object sits, for the failure message.
QString describe(QAccessibleInterface *iface)
{
    QStringList path;
    for (QObject *o = iface->object(); o; o = o->parent()) {
        if (!o->objectName().isEmpty() || path.isEmpty()) {
            path.prepend(QString::fromLatin1(o->metaObject()->className()) + u'#'
                         + o->objectName());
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

bool isRow(QAccessible::Role role)
{
    return role == QAccessible::ListItem || role == QAccessible::Cell
            || role == QAccessible::TreeItem;
}

void collectUnnamed(QAccessibleInterface *iface, QStringList &unnamed)
{
    if (!iface || iface->state().invisible) {
        return;
    }
    const QAccessible::Role role = iface->role();
    // A control is what Tab reaches; a view that takes focus only on a click (to hear F5) is not.
    const auto *widget = qobject_cast<QWidget *>(iface->object());
    const bool reachable = widget ? bool(widget->focusPolicy() & Qt::TabFocus)
                                  : iface->state().focusable;
    const bool control = (reachable && !isContainer(iface)) || isRow(role);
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
    return std::none_of(spinners.begin(), spinners.end(),
                        [](Spinner *spinner) { return spinner->isVisible(); });
}

/// The rows of the list shown in `screen`.
int shownRows(QWidget *screen)
{
    for (QListView *list : screen->findChildren<QListView *>()) {
        if (list->isVisible() && list->model() && list->model()->rowCount() > 0) {
            return list->model()->rowCount();
        }
    }
    return 0;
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

    void everyControlHasAName()
    {
        QFETCH(Json, user);
        const bool admin = user.contains("is_admin");
        TestApp app;
        SignedInWindow ui(app, user);
        QVERIFY(ui.ok);
        // Lists with a row each, so the rows' names are looked at too (before their first visit).
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/users"),
                      FakeReply::json({{"data", {kReachUser}}}));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders"),
                      FakeReply::json({{"data", {kReachOrder}}}));

        const int count = int(ui.shell()->destinations().size());
        for (int index = 0; index < count; ++index) {
            app.container.set(shellIndexProvider, index);
            QTRY_COMPARE(ui.shell()->selected(), index);
            QTRY_VERIFY(ui.shell()->currentScreen() && ui.shell()->currentScreen()->isVisible());
            QTRY_VERIFY(settled(&ui.window()));
            if (ui.current() == QStringLiteral("Users") || ui.current() == QStringLiteral("My Orders")) {
                QTRY_VERIFY(shownRows(ui.shell()->currentScreen()) > 0);
            }
            const QStringList unnamed = unnamedIn(&ui.window());
            QVERIFY2(unnamed.isEmpty(), qPrintable(ui.current() + QStringLiteral(":\n")
                                                   + unnamed.join(u'\n')));
        }

        // One form of the area, over the shell.
        appNavigator().open(admin ? static_cast<QWidget *>(new AdminTaskFormScreen(std::nullopt))
                                  : new EditProfileScreen);
        QTRY_VERIFY(settled(&ui.window()));
        const QStringList unnamed = unnamedIn(&ui.window());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    }

    void keyboardAloneSignsInMovesAroundAndUsesASheet()
    {
        TestApp app;
        app.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), [](const RecordedRequest &) {
            return FakeReply::json({{"data", Json::array()}});
        });
        app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
                      FakeReply::json({{"token", "t0k3n"}, {"user", kReachAdmin}}));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/users"),
                      FakeReply::json({{"data", {kReachUser}}}));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/users/7"),
                      FakeReply::json({{"data", kReachUser}}));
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
        QTRY_VERIFY((list = window.findChild<HomeShell *>()->currentScreen()->findChild<QListView *>())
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
};

ZELQA_TEST(ReachTest);
#include "reach_test.moc"
