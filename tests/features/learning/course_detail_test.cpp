/*
 * Drives the course page with canned server replies and reads back its action button, progress
 * line, lesson numbers and the effects of joining. In the display tests a row's JSON goes into
 * ShownCourse, which sets the reply and shows the screen; the test waits until the view reports
 * data and then reads the widgets. The joining test builds its own app, because it also needs the
 * learning home and a POST route, and it counts the requests the fake server recorded. Routes are
 * set before a screen is made, so that its first request finds its reply.
 */
#include "features/learning/courses/course_detail_screen.h"
#include "features/learning/learning_home_screen.h"
#include "features/learning/learning_pages.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/progress_line.h"
#include "widgets/quib/quib_button.h"

#include <QTest>

namespace course_detail_test {

using namespace learning_pages;

// The title serves as the slug too, so an expected "4. d" can be read straight off lesson("d").
Json lesson(const std::string &title)
{
    return { { "slug", title }, { "title", title } };
}

// A field in `extra` replaces one of the same name whole, since update() does not merge nested
// objects by default. The slug has to stay "ai": the tests' routes and screens use it in their
// path.
Json course(Json extra)
{
    Json value = { { "slug", "ai" }, { "title", "AI Foundations" } };
    value.update(extra);
    return value;
}

/// A course page on screen, showing `detail` once loaded.
struct ShownCourse
{
    explicit ShownCourse(const Json &detail)
    {
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/courses/ai"),
            FakeReply::json({ { "data", detail } }));
        screen = std::make_unique<CourseDetailScreen>(QStringLiteral("ai"), QStringLiteral("AI"));
        screen->show();
    }

    // Declared before the screen, so it is built first and torn down last; the screen lives wholly
    // within the app's life.
    TestApp app;
    std::unique_ptr<CourseDetailScreen> screen;
};

// Searches the whole widget tree and gives null when there is no such button; the tests take null
// to mean that the action is not offered.
QuibButton *button(QWidget &screen, const char *name)
{
    return screen.findChild<QuibButton *>(QLatin1String(name));
}

// QTest pairs a test slot with its rows by name (joining with joining_data), so the two are
// renamed together. As Q_OBJECT stands in a .cpp here, the .moc include at the end has to stay.
class CourseDetailTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void actionButton_data()
    {
        QTest::addColumn<Json>("detail");
        QTest::addColumn<QString>("label"); // empty: no button

        const Json next = { { "slug", "data-first" }, { "title", "Data comes first" } };
        const Json started = { { "started", true } };
        QTest::newRow("joining wins over the next lesson")
            << course({ { "can_enroll", true }, { "next_lesson", next }, { "progress", started } })
            << "Join this course";
        QTest::newRow("started: continue")
            << course({ { "next_lesson", next }, { "progress", started } })
            << "Continue: Data comes first";
        QTest::newRow("not started: start")
            << course({ { "next_lesson", next }, { "progress", { { "started", false } } } })
            << "Start: Data comes first";
        QTest::newRow("no progress: start")
            << course({ { "next_lesson", next } }) << "Start: Data comes first";
        // The slug alone makes the button; the missing title leaves "Continue: " with its trailing
        // space.
        QTest::newRow("next lesson without a title")
            << course({ { "next_lesson", { { "slug", "x" } } }, { "progress", started } })
            << "Continue: ";
        QTest::newRow("next lesson without a slug: nothing")
            << course({ { "next_lesson", { { "title", "Data comes first" } } } }) << "";
        QTest::newRow("nothing to do") << course(Json::object()) << "";
    }

    void actionButton()
    {
        QFETCH(Json, detail);
        QFETCH(QString, label);

        ShownCourse shown(detail);
        QTRY_COMPARE(shown.screen->view().shown(), AsyncValueViewBase::Shown::data);
        CourseDetailScreen &screen = *shown.screen;
        QuibButton *join = button(screen, "joinCourse");
        QuibButton *next = button(screen, "nextLesson");
        // Either pointer being set must agree with the row having a label, so an empty label
        // proves that neither button exists. The next check rules out both at once, which is why
        // the text below can be taken from whichever one is set.
        QCOMPARE(join || next, !label.isEmpty());
        QVERIFY(!(join && next));
        if (join || next) {
            QCOMPARE((join ? join : next)->text(), label);
        }
    }

    void progressOnlyWhileEnrolled_data()
    {
        QTest::addColumn<Json>("detail");
        QTest::addColumn<QString>("done"); // empty: no bar

        const Json progress = { { "total", 10 }, { "completed", 4 }, { "percent", 40 } };
        // An empty enrollment object counts as enrolled, without is_enrolled being sent.
        QTest::newRow("enrolled") << course(
            { { "enrollment", Json::object() }, { "progress", progress } })
                                  << "4 of 10 lessons done · 40%";
        QTest::newRow("not enrolled, progress sent")
            << course({ { "is_enrolled", false }, { "progress", progress } }) << "";
        QTest::newRow("enrolled, no progress") << course({ { "is_enrolled", true } }) << "";
    }

    void progressOnlyWhileEnrolled()
    {
        QFETCH(Json, detail);
        QFETCH(QString, done);

        ShownCourse shown(detail);
        QTRY_COMPARE(shown.screen->view().shown(), AsyncValueViewBase::Shown::data);
        CourseDetailScreen &screen = *shown.screen;
        auto *bar = screen.findChild<ProgressLine *>(QStringLiteral("courseProgress"));
        QCOMPARE(bar != nullptr, !done.isEmpty());
        if (bar) {
            // 40 is fixed here because one row alone has a bar; a second such row would need a
            // column for it.
            QCOMPARE(bar->percent(), 40);
            QCOMPARE(
                screen.findChild<QLabel *>(QStringLiteral("courseProgressText"))->text(), done);
        }
    }

    void lessonsNumberedAcrossSections_data()
    {
        QTest::addColumn<Json>("detail");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("lessons");
        QTest::addColumn<QStringList>("notes");

        // Live classes come before the sections. The count does not start over: One takes 1 to 3,
        // so Two begins at 4.
        QTest::newRow("three and two") << course(
            { { "rooms", { { { "slug", "r" }, { "title", "Clinic" } } } },
                { "sections",
                    { { { "title", "One" },
                          { "lessons", { lesson("a"), lesson("b"), lesson("c") } } },
                        { { "title", "Two" }, { "lessons", { lesson("d"), lesson("e") } } } } } })
                                       << QStringList { "Live classes", "One", "Two" }
                                       << QStringList { "1. a", "2. b", "3. c", "4. d", "5. e" }
                                       << QStringList {};
        QTest::newRow("an empty section takes no number")
            << course({ { "sections",
                   { { { "title", "Intro" } },
                       { { "title", "Two" }, { "lessons", { lesson("a"), lesson("b") } } } } } })
            << QStringList { "Intro", "Two" } << QStringList { "1. a", "2. b" } << QStringList {};
        QTest::newRow("no sections")
            << course({ { "sections", Json::array() } }) << QStringList { "Lessons" }
            << QStringList {} << QStringList { "No lessons published yet." };
    }

    void lessonsNumberedAcrossSections()
    {
        QFETCH(Json, detail);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, lessons);
        QFETCH(QStringList, notes);

        ShownCourse shown(detail);
        QTRY_COMPARE(shown.screen->view().shown(), AsyncValueViewBase::Shown::data);
        CourseDetailScreen &screen = *shown.screen;
        QCOMPARE(sectionTitles(screen), capitals(sections));
        QCOMPARE(tileNames<LessonTile>(screen), lessons);
        // The fetched variable hides the helper of the same name, so the namespace has to be
        // spelled out.
        QCOMPARE(learning_pages::notes(screen), notes);
    }

    // The course and the learning home load again, also when the course's page has closed
    // before the reply; a failure reloads nothing and leaves the button to press again.
    void joining_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<QString>("notice"); // empty: none looked for
        QTest::addColumn<int>("reloads");

        QTest::newRow("joined") << FakeReply::json({ { "message", "You joined AI." } }) << false
                                << "You joined AI." << 1;
        // No page is left to show a notice, but the reload must still happen.
        QTest::newRow("joined, page closed first")
            << FakeReply::json(Json::object()) << true << "" << 1;
        QTest::newRow("refused") << FakeReply::json(
            { { "message", "You are already enrolled in this course." } }, 422)
                                 << false << "You are already enrolled in this course." << 0;
        QTest::newRow("unreadable reply") << FakeReply::json(Json::array()) << false
                                          << "Something went wrong. Please try again." << 0;
    }

    void joining()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, closeFirst);
        QFETCH(QString, notice);
        QFETCH(int, reloads);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/courses/ai"),
            FakeReply::json({ { "data", course({ { "can_enroll", true } }) } }));
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/learning"), FakeReply::json(Json::object()));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/learning/courses/ai/enroll"), reply);
        // Counts recorded GETs. The totals below rely on whole paths being matched, as /learning
        // is also how the course's path begins.
        const auto count = [&](const char *path) {
            return app.server.requests(QStringLiteral("GET"), QLatin1String(path)).size();
        };
        LearningHomeScreen home;
        auto screen
            = std::make_unique<CourseDetailScreen>(QStringLiteral("ai"), QStringLiteral("AI"));
        screen->show();
        QTRY_VERIFY(button(*screen, "joinCourse"));
        // Home and course have each been asked for once before the click, so a further GET counts
        // as a reload.
        QTRY_COMPARE(count("/learning"), 1);
        // A second page on the same course keeps the course watched after the first closes.
        CourseDetailScreen other(QStringLiteral("ai"), QStringLiteral("AI"));

        button(*screen, "joinCourse")->click();
        // Checked before the event loop runs again, while the reply cannot have been handled yet.
        QVERIFY(screen->isBusy());
        QVERIFY(button(*screen, "joinCourse")->isBusy());
        if (closeFirst) {
            screen.reset();
        }
        QTRY_COMPARE(
            app.server
                .requests(QStringLiteral("POST"), QStringLiteral("/learning/courses/ai/enroll"))
                .size(),
            1);
        // A count can be waited for when it is going to rise; with 0 reloads the wait would pass
        // at once and prove nothing.
        if (reloads > 0) {
            QTRY_COMPARE(count("/learning"), 1 + reloads);
            QTRY_COMPARE(count("/learning/courses/ai"), 1 + reloads);
        }
        if (screen) {
            QTRY_VERIFY(!screen->isBusy());
            QTRY_VERIFY(screen->findChild<QLabel *>(QStringLiteral("noticeText")));
            QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("noticeText"))->text(), notice);
        }
        // Checked again at the end, when a refusal has had its notice shown. With reloads 0 the
        // course's count is 1 although two pages are open on it, so they share one load; with 1 it
        // is 2, one reload for both.
        QCOMPARE(count("/learning"), 1 + reloads);
        QCOMPARE(count("/learning/courses/ai"), 1 + reloads);
    }
};

ZELQA_TEST(CourseDetailTest);

} // namespace course_detail_test

#include "course_detail_test.moc"
