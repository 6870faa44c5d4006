/*
 * Checks when the filtered lists and the calendar ask the server, and with which query. The list
 * pages get empty replies; a test types, presses chips or arrows, and then compares the recorded
 * queries, oldest first, through asked(). settle() goes between steps, so that one list has
 * arrived before the filter changes again. The first query in an expected list is the page's
 * opening load.
 */
#include "features/learning/courses/courses_screen.h"
#include "features/learning/courses/lessons_screen.h"
#include "features/learning/learning_filters.h"
#include "features/learning/learning_more_screens.h"
#include "features/learning/learning_pages.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace learning_lists_test {

using namespace learning_pages;

const Json kNone = { { "data", Json::array() } };

/// Answers `path` with an empty list; returns it.
QString answerNothing(TestApp &app, const char *path)
{
    const QString answered = QLatin1String(path);
    app.server.on(QStringLiteral("GET"), answered, FakeReply::json(kNone));
    return answered;
}

// Raw queries in the order they were recorded, still percent-encoded; a request without a query
// adds an empty text.
QStringList asked(const FakeServer &server, const QString &path)
{
    QStringList queries;
    for (const RecordedRequest &request : server.requests(QStringLiteral("GET"), path)) {
        queries << request.rawQuery;
    }
    return queries;
}

/// Waits until the page shows the list of its current filter. A filter left behind is let go
/// on the way, so coming back to it asks the server again.
void settle(const CardListPage &page)
{
    QTRY_COMPARE(page.view().shown(), AsyncValueViewBase::Shown::data);
}

// Key events are sent, so the field's own handling runs; clearing first makes the text replace
// what was there.
void typeAndEnter(QLineEdit *field, const QString &text)
{
    field->clear();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

class LearningListsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only Enter searches, with the trimmed text; the same filter again asks nothing new.
    void courseListAsksOnlyForNewFilters()
    {
        TestApp app;
        const QString path = answerNothing(app, "/learning/courses");
        CoursesScreen screen;
        screen.show();
        settle(screen);

        // Neither typing nor the chip already chosen sends anything; Enter then sends the trimmed
        // "q=ai".
        QTest::keyClicks(screen.searchField(), QStringLiteral("  ai "));
        screen.chips()->chip(0)->click(); // the chip shown already
        QTest::keyClick(screen.searchField(), Qt::Key_Return);
        settle(screen);
        // Trimmed, this is the filter already shown, so no request follows.
        typeAndEnter(screen.searchField(), QStringLiteral("ai"));
        screen.chips()->chip(1)->click();
        settle(screen);
        // Back to q=ai, which was let go when the mine filter took over, so it is asked for a
        // second time.
        screen.chips()->chip(0)->click();
        settle(screen);
        QCOMPARE(asked(app.server, path), QStringList({ "", "q=ai", "q=ai&mine=1", "q=ai" }));
        QCOMPARE(screen.chips()->selected(), 0);
    }

    void lessonChipsSendTheirStatus_data()
    {
        QTest::addColumn<QList<int>>("chips");
        QTest::addColumn<QString>("last");

        QTest::newRow("In progress") << QList<int> { 1 } << "status=in_progress";
        QTest::newRow("Not started") << QList<int> { 2 } << "status=not_started";
        QTest::newRow("Completed") << QList<int> { 3 } << "status=completed";
        // Ends on a chip that sends no status at all, so the last query is empty rather than
        // "status=".
        QTest::newRow("back to All: no status") << QList<int> { 3, 0 } << "";
    }

    void lessonChipsSendTheirStatus()
    {
        QFETCH(QList<int>, chips);
        QFETCH(QString, last);

        TestApp app;
        const QString path = answerNothing(app, "/learning/videos");
        LessonsScreen screen;
        screen.show();
        settle(screen);
        for (const int chip : chips) {
            screen.chips()->chip(chip)->click();
            settle(screen);
        }
        // The opening load plus one request for each press: 3 for the row that presses two chips.
        QCOMPARE(asked(app.server, path).size(), 1 + chips.size());
        QCOMPARE(asked(app.server, path).last(), last);
        QCOMPARE(screen.chips()->selected(), chips.last());
    }

    void emptyListsSaySo_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("note");

        // 0 and 1 both open the course list, 1 with the second chip pressed; 2 opens the lessons.
        QTest::newRow("all courses") << 0 << "No courses found.";
        QTest::newRow("my courses") << 1 << "You have not joined a course yet.";
        QTest::newRow("lessons") << 2 << "No lessons found.";
    }

    void emptyListsSaySo()
    {
        QFETCH(int, screen);
        QFETCH(QString, note);

        TestApp app;
        // A prefix route, because the rows' screens ask under different paths.
        app.server.onPrefix(QStringLiteral("GET"), QStringLiteral("/learning/"),
            [](const RecordedRequest &) { return FakeReply::json(kNone); });
        std::unique_ptr<CardListPage> page;
        if (screen == 2) {
            page = std::make_unique<LessonsScreen>();
        } else {
            auto courses = std::make_unique<CoursesScreen>();
            if (screen == 1) {
                // Pressed before the page is shown, so the note seen is the one for the user's own
                // courses.
                courses->chips()->chip(1)->click();
            }
            page = std::move(courses);
        }
        page->show();
        QTRY_COMPARE(page->view().shown(), AsyncValueViewBase::Shown::data);
        const QLabel *text = page->findChild<QLabel *>(QStringLiteral("emptyNoteText"));
        // The null check comes first; && keeps isVisible() from being called on a missing label.
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->text(), note);
    }

    // Each change of the trimmed text is one request; a trailing space is none.
    void instructorSearchFollowsTheTrimmedText()
    {
        TestApp app;
        const QString path = answerNothing(app, "/learning/instructors");
        InstructorsScreen screen;
        screen.show();
        settle(screen);
        // Four keys give three new queries: after the space the text is "ab ", which trims to the
        // "ab" already asked for. The space inside "ab c" is kept and sent as %20.
        for (const QChar key : QStringLiteral("ab c")) {
            QTest::keyClick(screen.searchField(), key.toLatin1());
            settle(screen);
        }
        QCOMPARE(asked(app.server, path), QStringList({ "", "q=a", "q=ab", "q=ab%20c" }));
        QCOMPARE(screen.search(), QStringLiteral("ab c"));
        QVERIFY(!screen.findChild<QLabel *>(QStringLiteral("emptyNoteText")));
    }

    // The month comes from the clock; the neighbours' keys from the reply, sent as they are.
    void calendarMonths()
    {
        TestApp app;
        // One reply serves whichever month is asked for. It has no prev_month, so the previous
        // button below sends an empty key, "month=".
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/calendar"),
            FakeReply::json({ { "month", "December 2026" }, { "next_month", "2027-01" } }));
        // The clock is passed in, which fixes the first query at 2026-12 whatever the day of the
        // run.
        LearningCalendarScreen screen([] { return QDate(2026, 12, 31); });
        screen.show();
        const QString path = QStringLiteral("/learning/calendar");
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(asked(app.server, path), QStringList({ "month=2026-12" }));
        QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("monthLabel"))->text(),
            QStringLiteral("December 2026"));
        QCOMPARE(learning_pages::notes(screen), QStringList({ "No classes in this month." }));

        screen.findChild<QToolButton *>(QStringLiteral("nextMonth"))->click();
        QCOMPARE(screen.month(), QStringLiteral("2027-01"));
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        screen.findChild<QToolButton *>(QStringLiteral("previousMonth"))->click();
        QTRY_COMPARE(
            asked(app.server, path), QStringList({ "month=2026-12", "month=2027-01", "month=" }));
    }
};

ZELQA_TEST(LearningListsTest);

} // namespace learning_lists_test

#include "learning_lists_test.moc"
