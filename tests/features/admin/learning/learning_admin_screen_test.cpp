/*
 * Drives the admin learning screen and its courses tab against a fake server and compares what the
 * widgets show with what they request. A widget test creates a TestApp, installs the replies
 * through serveLearning, and then builds and shows the widget, so the replies are in place before
 * the first request. Requests are answered asynchronously, so the tests wait on request counts or
 * widget state with the QTRY macros. To simulate a change on the server, a test keeps the handle
 * serveLearning returned, sets a new overview on it, and then makes the screen read again.
 */
#include "data/admin/admin_learning_repository.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/learning/admin_learning_screen.h"
#include "features/admin/learning/learning_courses_tab.h"
#include "features/admin/learning/learning_list_query.h"
#include "learning_fixtures.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/quib/quib_button.h"

#include <QAction>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace learning_admin_screen_test {

using namespace learning_fixtures;

// Collects the labels from left to right, so comparing the result checks the order of the tabs as
// well as their presence.
QStringList tabLabels(const AdminLearningScreen &screen)
{
    QStringList labels;
    for (int i = 0; i < screen.tabs()->count(); ++i) {
        labels << screen.tabs()->tabText(i);
    }
    return labels;
}

// The tabs expected without the trash right. The positions double as the indexes given to showTab:
// "Topics" is 2, "Attendance" 4, "Progress" 5 and "Instructors" 6. "Trash" goes at the end as
// index 7, so it shifts none of them.
const QStringList kSeven { "Courses", "Categories", "Topics", "Live", "Attendance", "Progress",
    "Instructors" };

} // namespace learning_admin_screen_test

using namespace learning_admin_screen_test;

class LearningAdminScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabsAndMenuFollowTheRights_data()
    {
        QTest::addColumn<bool>("trash");
        QTest::addColumn<bool>("rooms");
        QTest::newRow("no rights") << false << false;
        QTest::newRow("trash only") << true << false;
        QTest::newRow("rooms only") << false << true;
    }

    void tabsAndMenuFollowTheRights()
    {
        QFETCH(bool, trash);
        QFETCH(bool, rooms);
        TestApp app;
        // The right to manage stays false in all three rows, so neither the tabs nor the settings
        // button can be depending on it.
        serveLearning(app.server, { .manage = false, .trash = trash, .rooms = rooms });
        AdminLearningScreen screen;
        screen.show();
        // The count shows that the request arrived, not that its reply has been applied, which is
        // why the checks on tabs and button are retried too.
        QTRY_COMPARE(count(app.server, kGet, kOverview), 1);
        const QStringList expected = trash ? kSeven + QStringList { "Trash" } : kSeven;
        QTRY_COMPARE(tabLabels(screen), expected);
        QTRY_COMPARE(screen.settingsButton()->isVisible(), rooms);
        QCOMPARE(screen.settingsButton()->toolTip(), QStringLiteral("Settings"));
    }

    // The extras' lists keep their pages across tabs; the app bar's refresh loads page 1 again.
    void theExtrasListsRefreshFromTheAppBar_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::newRow("topics") << 2 << "/admin/learning/topics";
        QTest::newRow("attendance") << 4 << "/admin/learning/attendance";
        QTest::newRow("progress") << 5 << "/admin/learning/progress";
        QTest::newRow("instructors") << 6 << "/admin/learning/instructors";
    }
    void theExtrasListsRefreshFromTheAppBar()
    {
        QFETCH(int, tab);
        QFETCH(QString, path);
        TestApp app;
        serveLearning(app.server, {});
        // An empty list is enough, because this test looks at the requests and not at the rows.
        app.server.on(kGet, path, FakeReply::json({ { "data", Json::array() } }));
        AdminLearningScreen screen;
        screen.show();
        screen.showTab(tab);
        QTRY_COMPARE(count(app.server, kGet, path), 1);
        QToolButton *refresh = nullptr;
        // More than one widget can carry this name, so the visible one is taken. What receives the
        // click is the tool button inside it, not the named widget itself.
        for (QWidget *button : screen.findChildren<QWidget *>(QStringLiteral("refreshButton"))) {
            if (button->isVisible()) {
                refresh = button->findChild<QToolButton *>();
            }
        }
        QVERIFY(refresh);
        QTRY_VERIFY(refresh->isVisible());
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_COMPARE(count(app.server, kGet, path), 2);
        // Checks the newest of the two requests, the one the click caused.
        QCOMPARE(app.server.requests(kGet, path).last().queryValue(QStringLiteral("page")),
            QStringLiteral("1"));
    }

    void trashTurningOnAddsItsTabAndSelectsCourses()
    {
        TestApp app;
        auto reply = serveLearning(app.server, { .trash = false });
        AdminLearningScreen screen;
        screen.show();
        QTRY_COMPARE(count(app.server, kGet, kOverview), 1);
        // Moves away from the first tab; otherwise finding index 0 selected at the end would prove
        // nothing.
        screen.showTab(1);
        QCOMPARE(screen.tabs()->currentIndex(), 1);

        // The new overview must be set before the provider is invalidated, or the reload could
        // still be answered with the old one.
        reply->set(overview({ .trash = true }));
        app.container.invalidate(adminLearningOverviewProvider);
        QTRY_COMPARE(screen.tabs()->count(), 8);
        QCOMPARE(screen.tabs()->currentIndex(), 0);
        QCOMPARE(screen.tabs()->tabText(7), QStringLiteral("Trash"));
    }

    void aFailedReloadKeepsWhatWasLoaded()
    {
        TestApp app;
        auto reply = serveLearning(app.server, { .trash = true, .rooms = true });
        AdminLearningScreen screen;
        screen.show();
        QTRY_COMPARE(screen.tabs()->count(), 8);

        reply->set(Json(), 503);
        app.container.invalidate(adminLearningOverviewProvider);
        QTRY_COMPARE(count(app.server, kGet, kOverview), 2);
        // The second request alone does not show that the failure has reached the provider.
        // Without this wait the tab and button checks could pass simply because the 503 had not
        // been handled yet.
        QTRY_VERIFY(app.container.read(adminLearningOverviewProvider).hasError());
        QCOMPARE(screen.tabs()->count(), 8);
        QVERIFY(screen.settingsButton()->isVisible());
    }

    void guestLinksSendTheOppositeAndTheTickFollowsTheServer_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }

    void guestLinksSendTheOppositeAndTheTickFollowsTheServer()
    {
        QFETCH(bool, on);
        TestApp app;
        ShownNavigator shown;
        auto reply = serveLearning(app.server, { .rooms = true, .guestLinks = on });
        auto *screen = new AdminLearningScreen;
        shown.navigator.open(screen);
        QTRY_VERIFY(screen->settingsButton()->isVisible());
        QAction *links = screen->guestLinksAction();
        QCOMPARE(links->text(), QStringLiteral("Guest links for live classes"));
        QCOMPARE(links->isChecked(), on);

        // Flipped before the trigger, so an overview read after the post already carries the new
        // value. With on = false the post sends enabled = true, and the tick goes from false to
        // true once that overview is in.
        reply->set(overview({ .rooms = true, .guestLinks = !on }));
        links->trigger();
        // Triggering a checkable QAction toggles it by itself, so this also checks that the tick
        // was put back while the request is under way.
        QCOMPARE(links->isChecked(), on); // until the server agreed
        QTRY_COMPARE(count(app.server, kPost, QStringLiteral("/admin/learning/guest-links")), 1);
        QCOMPARE(lastBody(app.server, kPost, QStringLiteral("/admin/learning/guest-links")),
            Json({ { "enabled", !on } }));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Done.")));
        QTRY_COMPARE(links->isChecked(), !on);
    }
};

class LearningCoursesTabTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchAsksOnceTypingPauses()
    {
        TestApp app;
        serveLearning(app.server, {});
        // Seeds the shared query before the tab exists, to show that a new tab clears what an
        // earlier one left behind.
        app.container.set(
            adminCourseQueryProvider, LearningListQuery { .search = QStringLiteral("left over") });
        auto *tab = new LearningCoursesTab;
        tab->show();
        QCOMPARE(tab->searchField()->text(), QString()); // a new tab starts empty
        QTRY_COMPARE(count(app.server, kGet, kCourses), 1);
        QVERIFY(app.server.requests(kGet, kCourses).first().query.isEmpty());

        AdminSearchField *field = tab->searchField();
        QCOMPARE(field->debounceTimer()->interval(), 350);
        QTest::keyClicks(field, QStringLiteral("ai "));
        QVERIFY(field->debounceTimer()->isActive());
        QCOMPARE(count(app.server, kGet, kCourses), 1); // nothing while typing
        // Restarting with 0 fires on the next pass of the event loop and spares the test the real
        // pause. It also replaces the timer's interval, so the check for 350 has to come first.
        field->debounceTimer()->start(0);
        QTRY_COMPARE(count(app.server, kGet, kCourses), 2);
        QCOMPARE(app.server.lastRequest().queryValue(QStringLiteral("q")), QStringLiteral("ai"));

        field->clear();
        // The space and the backspace leave the field empty but arrive as key presses, the way
        // typing does. The request that follows must carry no query at all, not an empty "q".
        QTest::keyClick(field, Qt::Key_Space);
        QTest::keyClick(field, Qt::Key_Backspace);
        field->debounceTimer()->start(0);
        QTRY_COMPARE(count(app.server, kGet, kCourses), 3);
        QVERIFY(app.server.lastRequest().query.isEmpty());
        // The tab has no parent, so the test deletes it, while the app it works with still exists.
        delete tab;
    }

    void theNewCourseButtonNeedsTheRightToManage_data()
    {
        QTest::addColumn<bool>("manage");
        QTest::newRow("may manage") << true;
        QTest::newRow("may not") << false;
    }

    void theNewCourseButtonNeedsTheRightToManage()
    {
        QFETCH(bool, manage);
        TestApp app;
        serveLearning(app.server, { .manage = manage });
        LearningCoursesTab tab;
        tab.show();
        QTRY_COMPARE(count(app.server, kGet, kOverview), 1);
        QTRY_COMPARE(tab.newButton()->isVisible(), manage);
        if (manage) {
            QCOMPARE(tab.newButton()->text(), QStringLiteral("Course"));
        }
    }

    // Calls the text function directly, without app or server. The counts of 1 pin the wording:
    // "lessons" stays plural, and the number before it comes from videosCount.
    void theCardLineKeepsThePlural()
    {
        AdminCourse course {
            .videosCount = 1, .enrolmentsCount = 1, .category = QStringLiteral("Data")
        };
        QCOMPARE(courseCardLine(course), QStringLiteral("Data · 1 lessons · 1 enrolled"));
    }
};

// The test classes are declared in a source file, so the generated moc code has to be included
// after them, at the end.
ZELQA_TEST(LearningAdminScreenTest);
ZELQA_TEST(LearningCoursesTabTest);
#include "learning_admin_screen_test.moc"
