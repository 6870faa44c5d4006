/*
 * Checks the learning home and pages around it: sections, notes and tiles for a given reply, the
 * screen behind a button label, the figures of the progress page and the titles of detail pages. A
 * test sets its routes on the TestApp, makes the screen, calls waitForData and then reads the page
 * through the learning_pages helpers. The shortcut test also needs an AppWindow, since the screens
 * open in the application's navigator. The last test starts from the destination table instead and
 * checks what it builds.
 */
#include "features/learning/courses/courses_screen.h"
#include "features/learning/courses/lessons_screen.h"
#include "features/learning/learning_home_screen.h"
#include "features/learning/learning_more_screens.h"
#include "features/learning/learning_pages.h"
#include "features/learning/rooms/rooms_screen.h"
#include "features/shell/destinations.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/navigator.h"

#include <QAbstractButton>
#include <QTest>
#include <QToolButton>

namespace learning_home_test {

using namespace learning_pages;

Json course(const char *title)
{
    return { { "slug", title }, { "title", title } };
}

// The same shape as course(): a slug and a title are enough for either card, and the title is what
// the room tiles are compared by.
Json room(const char *title)
{
    return { { "slug", title }, { "title", title } };
}

/// The page once its provider's value is on screen.
template <typename Screen> void waitForData(Screen &screen)
{
    QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
}

class LearningHomeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void homeShowsTheListsItHas_data()
    {
        QTest::addColumn<Json>("home");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("rooms");

        const QString noCourses
            = QStringLiteral("You have not joined a course yet. Browse courses to get started.");
        // My courses stays on the page with a note when it is empty; the other lists vanish
        // together with their headers.
        QTest::newRow("all empty") << Json::object() << QStringList { "My courses" }
                                   << QStringList { noCourses } << QStringList {};
        // Room tiles alone are compared, so the names c1, Mine and c2 are not expected; Now and
        // Soon come from two sections, in page order.
        QTest::newRow("every list") << Json { { "live", { room("Now") } },
            { "continue_watching", { course("c1") } }, { "my_courses", { course("Mine") } },
            { "upcoming", { room("Soon") } }, { "completed", { course("c2") } } }
                                    << QStringList { "Live now", "Continue watching", "My courses",
                                           "Upcoming live classes", "Completed lessons" }
                                    << QStringList {} << QStringList { "Now", "Soon" };
        QTest::newRow("only upcoming")
            << Json { { "upcoming", { room("Soon"), room("Later") } } }
            << QStringList { "My courses", "Upcoming live classes" } << QStringList { noCourses }
            << QStringList { "Soon", "Later" };
    }

    void homeShowsTheListsItHas()
    {
        QFETCH(Json, home);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, rooms);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning"), FakeReply::json(home));
        LearningHomeScreen screen;
        screen.show();
        waitForData(screen);
        QCOMPARE(screen.title(), QStringLiteral("Learning"));
        // A fixed count, whatever lists the reply holds; adding a shortcut to the page changes it.
        QCOMPARE(screen.findChildren<QToolButton *>(QStringLiteral("learningShortcut")).size(), 8);
        QCOMPARE(sectionTitles(screen), capitals(sections));
        QCOMPARE(learning_pages::notes(screen), notes);
        QCOMPARE(tileNames<RoomTile>(screen), rooms);
    }

    void shortcutsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("label");
        // Compared with the class name from the meta object, so a renamed screen class needs its
        // row changed, and a screen without Q_OBJECT would report its base.
        QTest::addColumn<QByteArray>("opens");

        QTest::newRow("Search") << "Search" << QByteArray("LearningSearchScreen");
        QTest::newRow("Courses") << "Courses" << QByteArray("CoursesScreen");
        QTest::newRow("All courses") << "All courses" << QByteArray("CoursesScreen");
        QTest::newRow("Lessons") << "Lessons" << QByteArray("LessonsScreen");
        QTest::newRow("Live") << "Live" << QByteArray("RoomsScreen");
        QTest::newRow("See all") << "See all" << QByteArray("RoomsScreen");
        QTest::newRow("Categories") << "Categories" << QByteArray("CategoriesScreen");
        QTest::newRow("Instructors") << "Instructors" << QByteArray("InstructorsScreen");
        QTest::newRow("Calendar") << "Calendar" << QByteArray("LearningCalendarScreen");
        QTest::newRow("Progress") << "Progress" << QByteArray("LearningProgressScreen");
    }

    void shortcutsOpenTheirScreens()
    {
        QFETCH(QString, label);
        QFETCH(QByteArray, opens);

        TestApp app;
        // Made after the app and so torn down before it; its destructor clears the application
        // navigator again.
        AppWindow window;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning"),
            FakeReply::json({ { "upcoming", { room("Soon") } } }));
        auto *home = new LearningHomeScreen;
        window.navigator.open(home);
        waitForData(*home);
        QAbstractButton *button = nullptr;
        // Searches the common base class, because both tool buttons and QuibButtons carry labels.
        // The text must match whole, which keeps "Courses" apart from "All courses"; were two
        // buttons to share a label, the last one found would be used.
        for (auto *candidate : home->findChildren<QAbstractButton *>()) {
            if (candidate->text() == label) {
                button = candidate;
            }
        }
        QVERIFY(button);
        // A QuibButton passes without an icon; a button of another class must have one.
        QVERIFY2(!button->icon().isNull() || button->inherits("QuibButton"), "a glyph");
        button->click();
        // Root widget, home and the opened screen make 3. Reading this right after the click means
        // that the screen has to open at once, not after a reply.
        QCOMPARE(window.navigator.depth(), 3);
        QCOMPARE(window.navigator.top()->metaObject()->className(), opens);
    }

    void progressCountsAndAttendance_data()
    {
        QTest::addColumn<Json>("attendance");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("rooms");

        QTest::newRow("one of two without a room")
            << Json { { { "room", room("Clinic") } }, Json::object() }
            << QStringList { "Course progress", "Live attendance" } << QStringList { "Clinic" };
        // The header depends on the list having entries, not on tiles: two entries without a room,
        // one by a missing key and one by null, still show it.
        QTest::newRow("none has a room")
            << Json { Json::object(), { { "room", nullptr } } }
            << QStringList { "Course progress", "Live attendance" } << QStringList {};
        QTest::newRow("no attendance")
            << Json::array() << QStringList { "Course progress" } << QStringList {};
    }

    void progressCountsAndAttendance()
    {
        QFETCH(Json, attendance);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, rooms);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/progress"),
            FakeReply::json({ { "courses", { course("a"), course("b") } },
                { "attendance", attendance }, { "attended_seconds", 3725 } }));
        LearningProgressScreen screen;
        screen.show();
        waitForData(screen);
        QStringList stats;
        // The value label is looked up inside its own stat, as the name statValue repeats.
        for (const QWidget *stat : screen.findChildren<QWidget *>(QStringLiteral("stat"))) {
            stats << stat->accessibleName() + u'='
                    + stat->findChild<QLabel *>(QStringLiteral("statValue"))->text();
        }
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the seconds are dropped. Completed is
        // 0 because the reply lists no completed lessons.
        QCOMPARE(stats, QStringList({ "Courses=2", "Completed=0", "Live time=1h 2m" }));
        QCOMPARE(sectionTitles(screen), capitals(sections));
        QCOMPARE(tileNames<RoomTile>(screen), rooms);
    }

    // Titled with the card that opened them; the loaded record only fills the page.
    void instructorAndCategoryPages()
    {
        TestApp app;
        // The reply's name differs from the card's, so a title taken from the reply would read
        // Renamed and fail the check below.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/instructors/41"),
            FakeReply::json({ { "data", { { "id", 41 }, { "name", "Renamed" } } } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/categories/data"),
            FakeReply::json({ { "data",
                { { "slug", "data" }, { "description", "" },
                    { "rooms", { room("Clinic") } } } } }));

        InstructorCard card;
        card.id = 41;
        card.name = QStringLiteral("Dr Neema");
        InstructorDetailScreen instructor(card);
        instructor.show();
        waitForData(instructor);
        QCOMPARE(instructor.title(), QStringLiteral("Dr Neema"));
        QCOMPARE(instructor.findChild<QLabel *>(QStringLiteral("instructorCounts"))->text(),
            QStringLiteral("0 courses · 0 lessons · 0 live classes"));
        QCOMPARE(sectionTitles(instructor), QStringList());

        LearningCategoryCard category;
        category.slug = QStringLiteral("data");
        category.name = QStringLiteral("Data science");
        CategoryDetailScreen page(category);
        page.show();
        waitForData(page);
        QCOMPARE(page.title(), QStringLiteral("Data science"));
        // With a room to show, the empty description and the missing lists leave no note.
        QCOMPARE(learning_pages::notes(page), QStringList());
        QCOMPARE(sectionTitles(page), capitals({ "Live classes" }));
    }

    void bothLearningDestinationsShowTheHome()
    {
        TestApp app;
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/learning"), FakeReply::json(Json::object()));
        // Both kinds of user have the entry under the same key; the expected label is what
        // differs.
        for (const bool admin : { false, true }) {
            AppUser user;
            user.isAdmin = admin;
            const QList<Destination> table = destinationsFor(user);
            const auto learning = std::find_if(table.begin(), table.end(),
                [](const Destination &d) { return d.key == u"learning"; });
            // Must hold before the iterator is used: QVERIFY leaves the test when the key is
            // missing.
            QVERIFY(learning != table.end());
            QCOMPARE(learning->label,
                admin ? QStringLiteral("Learning library") : QStringLiteral("Learning"));
            // The pointer takes over the widget that the call returns and deletes it at the end of
            // the round, while the app still exists.
            const std::unique_ptr<QWidget> screen(learning->screen());
            QVERIFY(qobject_cast<LearningHomeScreen *>(screen.get()));
        }
    }
};

ZELQA_TEST(LearningHomeTest);

} // namespace learning_home_test

#include "learning_home_test.moc"
