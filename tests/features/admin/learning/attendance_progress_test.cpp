/*
 * Checks the attendance and progress lists of the learning admin and the page of a single learner,
 * from the queries they send to the texts they show. Fixture builders make a complete row that a
 * test changes in a few keys; the serve functions install replies, and openTab or openLearner
 * shows a page and waits for its first read. Tests then work the filters, rows and buttons, wait
 * for the next recorded request and compare its raw query. Replies have to be in place before a
 * page opens.
 */
#include "features/admin/admin_date_dialog.h"
#include "features/admin/admin_row.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/learning/admin_learning_screen.h"
#include "features/admin/learning/learner_progress_screen.h"
#include "features/admin/learning/learning_attendance_tab.h"
#include "features/admin/learning/learning_progress_tab.h"
#include "features/admin/learning/live_room_admin_screen.h"
#include "learning_fixtures.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/segmented_switch.h"
#include "widgets/progress_line.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>

namespace attendance_progress_test {

using namespace learning_fixtures;

/// An instant of the replies as the screens show it, in local time.
QString at(const char *iso, const char *pattern = "d MMM yyyy HH:mm")
{
    // The trailing Z makes the instant UTC, and toLocalTime() moves it to the machine's zone:
    // 14:07Z reads 17:07 at UTC+3. Fixed texts would hold in one zone only.
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate)
        .toLocalTime()
        .toString(QString::fromLatin1(pattern));
}

// Worked out once when the program starts, from the same instant as started_at and
// last_activity_at in the fixtures; change them together.
const QString kStart = at("2026-03-05T14:07:00Z");

const QString kAttendance = QStringLiteral("/admin/learning/attendance");
const QString kProgress = QStringLiteral("/admin/learning/progress");

// An ended session with the given keys laid over it. update() replaces values and adds keys but
// removes none: passing ended_at as nullptr leaves the key present and null.
Json session(Json changes = Json::object())
{
    Json row = { { "room_id", 4 }, { "room_deleted", false }, { "room_title", "Live Coding" },
        { "started_at", "2026-03-05T14:07:00Z" }, { "ended_at", "2026-03-05T15:22:00Z" },
        { "attendees", 14 }, { "peak", 12 }, { "average_seconds", 3900 } };
    row.update(changes);
    return row;
}

// The order matters to chooseRoom(): after "All rooms" at index 0, index 1 is room 4 and index 2
// is room 6.
Json rooms()
{
    return Json::array({ { { "id", 4 }, { "title", "Live Coding" } },
        { { "id", 6 }, { "title", "Data Workshop" } } });
}

/// Every answer holds `rows`, the two rooms and `summary`.
void serveAttendance(FakeServer &server, Json rows = Json::array({ session() }),
    Json summary = { { "sessions", 5 }, { "attendees", 36 }, { "per_session", 7.2 } })
{
    server.on(kGet, kAttendance,
        FakeReply::json({ { "data", std::move(rows) },
            { "meta", { { "rooms", rooms() }, { "summary", std::move(summary) } } } }));
}

/// The shown widget of that name under `root`, or null.
template <typename T> T *shownChild(QWidget *root, const QString &name)
{
    // Several children may bear the name, and findChild() could return a hidden one, so they are
    // gone through one by one.
    for (T *child : root->findChildren<T *>(name)) {
        if (child->isVisibleTo(root->window())) {
            return child;
        }
    }
    return nullptr;
}

// Matches a label's whole text; a hidden label with that text does not count.
bool hasLabel(QWidget *root, const QString &text)
{
    const auto labels = root->findChildren<QLabel *>();
    return std::any_of(labels.begin(), labels.end(),
        [&](QLabel *label) { return label->text() == text && label->isVisibleTo(root->window()); });
}

// At least one read of the path must have been recorded, as last() needs a non-empty list. The raw
// query is returned, so comparisons also cover the order of the parameters and the absence of
// others.
QString lastQuery(const FakeServer &server, const QString &path)
{
    return server.requests(kGet, path).last().rawQuery;
}

template <typename Tab> Tab *openTab(ShownNavigator &shown)
{
    auto *tab = new Tab;
    shown.navigator.open(tab);
    // The lambda is there because QTRY_VERIFY returns without a value on failure, which a function
    // returning a pointer cannot do.
    [&] { QTRY_VERIFY(listSettled(tab)); }();
    return tab;
}

void chooseRoom(QWidget *tab, int index)
{
    auto *choice = shownChild<FormChoice>(tab, QStringLiteral("attendanceRoom"));
    QVERIFY(choice);
    choice->box()->setCurrentIndex(index);
    // Setting the index by code emits no activated(), so it is sent by hand for listeners that
    // react to the user's choice.
    Q_EMIT choice->box()->activated(index);
}

} // namespace attendance_progress_test

using namespace attendance_progress_test;

class LearningAttendanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theRoomFilters()
    {
        TestApp app;
        ShownNavigator shown;
        // Filtered, the server lists only the other room: the box falls back to "All rooms".
        app.server.on(kGet, kAttendance, [](const RecordedRequest &request) {
            Json listed = rooms();
            if (!request.queryValue(QStringLiteral("room")).isEmpty()) {
                // Drops room 4, the very one the test filters by.
                listed.erase(0);
            }
            return FakeReply::json(
                { { "data", Json::array({ session() }) }, { "meta", { { "rooms", listed } } } });
        });
        auto *tab = openTab<LearningAttendanceTab>(shown);
        QCOMPARE(lastQuery(app.server, kAttendance), QStringLiteral("page=1"));
        auto *choice = shownChild<FormChoice>(tab, QStringLiteral("attendanceRoom"));
        QCOMPARE(choice->box()->count(), 3);
        QCOMPARE(choice->box()->itemText(0), QStringLiteral("All rooms"));

        chooseRoom(tab, 1);
        // The count shows that the new read was made; without it the query below could still be
        // that of the first read.
        QTRY_COMPARE(count(app.server, kGet, kAttendance), 2);
        QCOMPARE(lastQuery(app.server, kAttendance), QStringLiteral("room=4&page=1"));
        QTRY_VERIFY(listSettled(tab));
        choice = shownChild<FormChoice>(tab, QStringLiteral("attendanceRoom"));
        QCOMPARE(choice->box()->currentText(), QStringLiteral("All rooms"));
        // The filter is held by the tab and not by the box, which has just fallen back to its
        // first entry.
        QCOMPARE(tab->room(), std::optional<qint64>(4));

        // The unlisted room still filters a reload for the dates.
        tab->setRange(AdminDateSpan { QDate(2026, 3, 3), QDate(2026, 3, 9) });
        QTRY_COMPARE(count(app.server, kGet, kAttendance), 3);
        QCOMPARE(lastQuery(app.server, kAttendance),
            QStringLiteral("room=4&from=2026-03-03&to=2026-03-09&page=1"));
        QTRY_VERIFY(listSettled(tab));

        chooseRoom(tab, 0);
        QTRY_COMPARE(count(app.server, kGet, kAttendance), 4);
        // Index 0 takes the room out of the query while the dates stay: the two filters are
        // cleared separately.
        QCOMPARE(lastQuery(app.server, kAttendance),
            QStringLiteral("from=2026-03-03&to=2026-03-09&page=1"));
    }

    void theRangeIsPickedAndCleared()
    {
        TestApp app;
        ShownNavigator shown;
        serveAttendance(app.server);
        auto *tab = openTab<LearningAttendanceTab>(shown);
        auto *button = shownChild<QuibButton>(tab, QStringLiteral("attendanceRange"));
        QCOMPARE(button->text(), QStringLiteral("Any dates"));
        QVERIFY(!shownChild<QToolButton>(tab, QStringLiteral("attendanceAnyDates")));

        QTest::mouseClick(button, Qt::LeftButton);
        AdminDateDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.navigator.window()->findChild<AdminDateDialog *>()));
        // Read once and reused below, so the bounds, the chosen days and the expected query agree.
        const QDate today = QDate::currentDate();
        // The picker reaches back to 1 January five years before: in 2026, to 1 January 2021.
        QCOMPARE(dialog->calendar()->minimumDate(), QDate(today.year() - 5, 1, 1));
        QCOMPARE(dialog->calendar()->maximumDate(), today);
        const QDate start = today.addDays(-6);
        // The first choice sets the start and the second the end; six days back gives seven days,
        // both ends included.
        dialog->choose(start);
        dialog->choose(today);
        QTest::mouseClick(dialog->selectButton(), Qt::LeftButton);
        QTRY_COMPARE(count(app.server, kGet, kAttendance), 2);
        QCOMPARE(lastQuery(app.server, kAttendance),
            QStringLiteral("from=%1&to=%2&page=1")
                .arg(start.toString(Qt::ISODate), today.toString(Qt::ISODate)));
        QTRY_VERIFY(listSettled(tab));

        // The picker opens again on the range in force.
        button = shownChild<QuibButton>(tab, QStringLiteral("attendanceRange"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY((dialog = shown.navigator.window()->findChild<AdminDateDialog *>()));
        QCOMPARE(dialog->selectedSpan(), (AdminDateSpan { start, today }));
        // Leaving the picker without selecting must neither change the range nor cause a read, so
        // the count stays at 2.
        dialog->reject();
        QTRY_VERIFY(!shown.navigator.window()->findChild<AdminDateDialog *>());
        QCOMPARE(count(app.server, kGet, kAttendance), 2);

        auto *close = shownChild<QToolButton>(tab, QStringLiteral("attendanceAnyDates"));
        QVERIFY(close);
        QCOMPARE(close->toolTip(), QStringLiteral("Any dates"));
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_COMPARE(count(app.server, kGet, kAttendance), 3);
        QCOMPARE(lastQuery(app.server, kAttendance), QStringLiteral("page=1"));
        QCOMPARE(tab->range(), std::nullopt);
    }

    // The header says what is in force at once, though the reload fails.
    void aFailedReloadStillShowsTheRange()
    {
        TestApp app;
        ShownNavigator shown;
        serveAttendance(app.server);
        auto *tab = openTab<LearningAttendanceTab>(shown);
        // Set after the first read has succeeded, so only the reload is refused.
        app.server.on(kGet, kAttendance, FakeReply::json({ { "message", "Try later." } }, 422));
        tab->setRange(AdminDateSpan { QDate(2026, 3, 3), QDate(2026, 3, 9) });
        QTRY_COMPARE(tab->view().errorText(), QStringLiteral("Try later."));
        QCOMPARE(shownChild<QuibButton>(tab, QStringLiteral("attendanceRange"))->text(),
            QStringLiteral("3 Mar - 9 Mar 2026"));
        QVERIFY(shownChild<QToolButton>(tab, QStringLiteral("attendanceAnyDates")));
    }

    void theBoundsOfThePicker()
    {
        // The day is passed in, so the result is fixed: 2026 less 5 gives 2021, and the last day
        // is the one passed.
        const AdminDateBounds bounds = LearningAttendanceTab::rangeBounds(QDate(2026, 3, 20));
        QCOMPARE(bounds.first, QDate(2021, 1, 1));
        QCOMPARE(bounds.last, QDate(2026, 3, 20));
        QCOMPARE(LearningAttendanceTab::rangeText(std::nullopt), QStringLiteral("Any dates"));
    }

    void theSummaryLine_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("line");
        QTest::newRow("all sent") << R"({"sessions": 5, "attendees": 36, "per_session": 7.2})"
                                  << "5 sessions · 36 attendees · 7.2 per session";
        QTest::newRow("no per session") << R"({"sessions": 2, "attendees": 3})"
                                        << "2 sessions · 3 attendees · 0 per session";
        // A summary that is null reads like one with zeros, not as an error.
        QTest::newRow("none") << "null"
                              << "0 sessions · 0 attendees · 0 per session";
    }
    void theSummaryLine()
    {
        QFETCH(QString, summary);
        QFETCH(QString, line);
        TestApp app;
        ShownNavigator shown;
        serveAttendance(app.server, Json::array(), Json::parse(summary.toStdString()));
        auto *tab = new LearningAttendanceTab;
        // Before the first read there are no figures to show, so the line has to be hidden rather
        // than read zeros.
        QVERIFY(!tab->summaryLine()->isVisibleTo(tab));
        shown.navigator.open(tab);
        QTRY_VERIFY(listSettled(tab));
        auto *label = shownChild<QLabel>(tab, QStringLiteral("attendanceSummary"));
        QVERIFY(label);
        QCOMPARE(label->text(), line);
        QVERIFY(hasLabel(tab, QStringLiteral("No sessions for these filters.")));
    }

    void theRowsAndWhichOpen()
    {
        TestApp app;
        ShownNavigator shown;
        // Four cases: an ended session, a running one, one whose room is deleted and one whose
        // room id came as text instead of a number.
        serveAttendance(app.server,
            Json::array(
                { session(), session({ { "ended_at", nullptr }, { "average_seconds", 59 } }),
                    session({ { "room_deleted", true } }), session({ { "room_id", "4" } }) }));
        auto *tab = openTab<LearningAttendanceTab>(shown);
        // The end gives only the time of day. 3900 seconds are 65 minutes, hence 1h 5m; the 59
        // seconds of the running session stay below a minute and read 59s.
        const QString ended = QStringLiteral("Live Coding, ") + kStart + QStringLiteral(" → ")
            + at("2026-03-05T15:22:00Z", "HH:mm")
            + QStringLiteral(", 14 attended · peak 12 · about 1h 5m each");
        QCOMPARE(rowTexts(tab->list()),
            (QStringList { ended,
                QStringLiteral("Live Coding, ") + kStart
                    + QStringLiteral(" · live, 14 attended · peak 12 · about 59s each"),
                ended, ended }));
        // A row opens only with a numeric room id and a room not marked as deleted; a running
        // session opens like an ended one. The last two rows read the same as the first yet do not
        // open.
        QCOMPARE(rowOpens(tab->list()), (QList<bool> { true, true, false, false }));

        app.server.on(kGet, QStringLiteral("/admin/learning/live/4"),
            FakeReply::json({ { "room", { { "title", "Live Coding" } } } }));
        clickRow(tab->list(), 0);
        QTRY_VERIFY(qobject_cast<LiveRoomAdminScreen *>(shown.navigator.top()));
        QTRY_COMPARE(count(app.server, kGet, QStringLiteral("/admin/learning/live/4")), 1);
    }

    // Sessions carry no id of their own: a further page of the same sessions adds its rows.
    void aFurtherPageOfAlikeRowsIsAdded()
    {
        TestApp app;
        ShownNavigator shown;
        // Answers each page with the same row and calls 2 the last page, so the first read leaves
        // one more to fetch.
        app.server.on(kGet, kAttendance, [](const RecordedRequest &request) {
            const int page = request.queryValue(QStringLiteral("page")).toInt();
            return FakeReply::json({ { "data", Json::array({ session() }) },
                { "meta", { { "current_page", page }, { "last_page", 2 }, { "total", 2 } } } });
        });
        auto *tab = openTab<LearningAttendanceTab>(shown);
        QTRY_VERIFY(tab->loadMoreButton()->isVisibleTo(tab));
        tab->loadMore();
        QTRY_COMPARE(tab->model()->rowCount(), 2);
        // Equal rows must not be merged as duplicates: both stay, giving 2 rows for the total of
        // 2.
        QCOMPARE(rowTexts(tab->list()).at(0), rowTexts(tab->list()).at(1));
        QTRY_VERIFY(!tab->loadMoreButton()->isVisibleTo(tab));
        QCOMPARE(tab->totalLine()->text(), QStringLiteral("2 total"));
    }

    void theTabIsKeptWithItsFilters()
    {
        TestApp app;
        serveLearning(app.server, {});
        serveAttendance(app.server);
        AdminLearningScreen screen;
        screen.show();
        screen.showTab(4);
        LearningAttendanceTab *tab = nullptr;
        QTRY_VERIFY((tab = qobject_cast<LearningAttendanceTab *>(screen.tabPage(4))));
        QTRY_VERIFY(listSettled(tab));
        chooseRoom(tab, 2);
        QTRY_COMPARE(count(app.server, kGet, kAttendance), 2);
        QTRY_VERIFY(listSettled(tab));
        screen.showTab(0);
        screen.showTab(4);
        // The same object comes back with its filter, and no read is made for it, so the count
        // stays at 2.
        QCOMPARE(screen.tabPage(4), tab);
        QCOMPARE(tab->room(), std::optional<qint64>(6));
        QCOMPARE(count(app.server, kGet, kAttendance), 2);
    }
};

namespace attendance_progress_test {

// 2985 seconds are 49 minutes and 45 seconds; the list shows whole minutes, 49m.
Json learner(Json changes = Json::object())
{
    Json row = { { "id", 7 }, { "name", "Amina Mushi" }, { "email", "amina@example.com" },
        { "enrolled", 2 }, { "started", 4 }, { "completed", 2 }, { "watch_seconds", 2985 },
        { "last_activity_at", "2026-03-05T14:07:00Z" } };
    row.update(changes);
    return row;
}

Json course()
{
    return { { "id", 1 }, { "title", "AI Foundations" }, { "average_completion", 50.0 },
        { "lessons", 4 }, { "enrolled", 3 }, { "started_learners", 2 }, { "completed", 1 } };
}

/// Learners or courses as the "tab" asks.
void serveProgress(FakeServer &server, Json learners = Json::array({ learner() }))
{
    // The rows are captured by copy because the handler runs after this function has returned. The
    // tab parameter decides: courses gives the course, another value the learners.
    server.on(kGet, kProgress, [learners](const RecordedRequest &request) {
        const bool courses = request.queryValue(QStringLiteral("tab")) == u"courses";
        return FakeReply::json({ { "data", courses ? Json::array({ course() }) : learners },
            { "meta", Json::object() } });
    });
}

void submitSearch(LearningProgressTab *tab, const QString &text)
{
    QLineEdit *edit = tab->searchField();
    QVERIFY(edit);
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Asks the tab on each call instead of keeping the pointer, so a field replaced by a reload or a
// change of view is not read by mistake.
QLineEdit *searchEdit(LearningProgressTab *tab)
{
    return tab->searchField();
}

void pickView(LearningProgressTab *tab, const QString &view)
{
    QTest::mouseClick(tab->viewSwitch()->segment(view), Qt::LeftButton);
}

} // namespace attendance_progress_test

class LearningProgressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void switchingStartsAFreshList()
    {
        TestApp app;
        ShownNavigator shown;
        serveProgress(app.server);
        auto *tab = openTab<LearningProgressTab>(shown);
        // One read per step is expected: 1 on opening, 2 after the search, then 3 and 4 for the
        // two switches, so a view returned to is read again.
        QCOMPARE(lastQuery(app.server, kProgress), QStringLiteral("tab=learners&page=1"));
        QCOMPARE(searchEdit(tab)->placeholderText(), QStringLiteral("Learner name or email"));
        QVERIFY(tab->viewSwitch()->segment(QStringLiteral("learners"))->isChecked());

        submitSearch(tab, QStringLiteral("  amina "));
        QTRY_COMPARE(count(app.server, kGet, kProgress), 2);
        QCOMPARE(lastQuery(app.server, kProgress), QStringLiteral("tab=learners&q=amina&page=1"));

        pickView(tab, QStringLiteral("courses"));
        QTRY_COMPARE(count(app.server, kGet, kProgress), 3);
        // The search belonged to the view left behind, so q must be gone from the query.
        QCOMPARE(lastQuery(app.server, kProgress), QStringLiteral("tab=courses&page=1"));
        QCOMPARE(tab->progressView(), QStringLiteral("courses"));
        QCOMPARE(searchEdit(tab)->text(), QString());
        QCOMPARE(searchEdit(tab)->placeholderText(), QStringLiteral("Course title"));
        QTRY_VERIFY(listSettled(tab));
        QVERIFY(!tab->viewSwitch()->segment(QStringLiteral("learners"))->isChecked());

        // Back on learners, the earlier search is gone.
        pickView(tab, QStringLiteral("learners"));
        QTRY_COMPARE(count(app.server, kGet, kProgress), 4);
        QCOMPARE(lastQuery(app.server, kProgress), QStringLiteral("tab=learners&page=1"));
        QCOMPARE(searchEdit(tab)->text(), QString());
    }

    void learnerLines_data()
    {
        QTest::addColumn<bool>("lastActive");
        QTest::newRow("with last activity") << true;
        QTest::newRow("without") << false;
    }
    void learnerLines()
    {
        QFETCH(bool, lastActive);
        TestApp app;
        ShownNavigator shown;
        Json row = learner();
        if (!lastActive) {
            // A null date drops the whole line instead of showing a dash.
            row["last_activity_at"] = nullptr;
        }
        serveProgress(app.server, Json::array({ row }));
        auto *tab = openTab<LearningProgressTab>(shown);
        QStringList expected { QStringLiteral("Amina Mushi"), QStringLiteral("amina@example.com"),
            QStringLiteral("2 courses · 4 lessons started · 2 done · 49m watched") };
        if (lastActive) {
            expected << QStringLiteral("Last active ") + kStart;
        }
        // The parts of one row come as a single text joined by commas, so one learner gives one
        // entry.
        QCOMPARE(rowTexts(tab->list()), QStringList { expected.join(QStringLiteral(", ")) });
        QCOMPARE(rowOpens(tab->list()), QList<bool> { true });
    }

    void aCourseRowDoesNotOpen()
    {
        TestApp app;
        ShownNavigator shown;
        serveProgress(app.server);
        auto *tab = openTab<LearningProgressTab>(shown);
        // Switched by code, without a click; the switch has to follow, which the isChecked() below
        // confirms.
        tab->showView(QStringLiteral("courses"));
        QTRY_VERIFY(listSettled(tab));
        QVERIFY(tab->viewSwitch()->segment(QStringLiteral("courses"))->isChecked());
        QCOMPARE(rowTexts(tab->list()),
            QStringList { QStringLiteral("AI Foundations, 50.0% done, — · 4 lessons, "
                                         "3 enrolled · 2 started · 1 finished") });
        QCOMPARE(rowOpens(tab->list()), QList<bool> { false });
    }

    void aLearnerOpensTheirProgress()
    {
        TestApp app;
        ShownNavigator shown;
        serveProgress(app.server);
        // The path of one learner is the list's path plus the id, 7 in the fixture, and needs a
        // reply of its own.
        app.server.on(kGet, kProgress + QStringLiteral("/7"),
            FakeReply::json({ { "stats", Json::object() } }));
        auto *tab = openTab<LearningProgressTab>(shown);
        clickRow(tab->list(), 0);
        LearnerProgressScreen *screen = nullptr;
        QTRY_VERIFY((screen = qobject_cast<LearnerProgressScreen *>(shown.navigator.top())));
        // The reply holds no name, so the title comes from the row that was clicked.
        QCOMPARE(screen->title(), QStringLiteral("Amina Mushi"));
        QTRY_COMPARE(count(app.server, kGet, kProgress + QStringLiteral("/7")), 1);
    }
};

namespace attendance_progress_test {

/// The screen of member 7 once its read has ended.
LearnerProgressScreen *openLearner(ShownNavigator &shown)
{
    auto *screen = new LearnerProgressScreen(7, QStringLiteral("Amina"));
    shown.navigator.open(screen);
    // Waits for a state other than loading, so failing reads end the wait too and the same helper
    // serves the error tests.
    [&] { QTRY_VERIFY(screen->view()->shown() != AsyncValueViewBase::Shown::loading); }();
    return screen;
}

// Overloads the rowTexts() used on lists above. Here each AdminRow gives one entry of the form
// caption=value, such as Watched=0s, in the order findChildren() returns them.
QStringList rowTexts(QWidget *root)
{
    QStringList texts;
    for (AdminRow *row : root->findChildren<AdminRow *>()) {
        texts << row->captionLabel()->text() + u'=' + row->valueLabel()->text();
    }
    return texts;
}

} // namespace attendance_progress_test

class LearnerProgressScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyStatsReadZero()
    {
        TestApp app;
        ShownNavigator shown;
        // Neither figures nor lists are in the reply: numbers read 0, the missing email a dash,
        // and the three sections below the figures each say that they are empty.
        app.server.on(kGet, kProgress + QStringLiteral("/7"),
            FakeReply::json({ { "stats", Json::object() } }));
        LearnerProgressScreen *screen = openLearner(shown);
        QCOMPARE(screen->view()->shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(rowTexts(screen),
            (QStringList { QStringLiteral("Email=—"),
                QStringLiteral("Courses=0 enrolled · 0 finished"),
                QStringLiteral("Lessons=0 started · 0 done"), QStringLiteral("Watched=0s") }));
        QVERIFY(hasLabel(screen, QStringLiteral("No courses yet.")));
        QVERIFY(hasLabel(screen, QStringLiteral("No lessons watched yet.")));
        QVERIFY(hasLabel(screen, QStringLiteral("No live classes yet.")));
        QCOMPARE(count(app.server, kGet, kProgress + QStringLiteral("/7")), 1);
    }

    void courseCards_data()
    {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("appearance");
        QTest::addColumn<qint64>("bar");
        QTest::addColumn<QString>("line");
        // At 100 the badge turns to success; the rows below that stay at info.
        QTest::newRow("done") << R"({"title": "A", "percent": 100, "completed": 4, "total": 4,
                                    "enrolled": true, "enrolled_at": "2026-03-05T10:00:00Z"})"
                              << "100%" << int(QuibAppearance::success) << qint64(100)
                              << "4 of 4 lessons · enrolled "
                + at("2026-03-05T10:00:00Z", "d MMM yyyy");
        // The badge keeps the decimals while the bar takes whole percents by cutting, 99.5 to 99,
        // so it is not full before the course is done. Without the enrolled key the learner counts
        // as not enrolled.
        QTest::newRow("almost") << R"({"title": "A", "percent": 99.5, "completed": 3, "total": 4})"
                                << "99.5%" << int(QuibAppearance::info) << qint64(99)
                                << "3 of 4 lessons · not enrolled";
        // A date that cannot be read shows as a dash, and the line still says enrolled.
        QTest::newRow("enrolled, no date")
            << R"({"title": "A", "percent": 0, "completed": 0,
                                                 "total": 4, "enrolled": true, "enrolled_at": "soon"})"
            << "0%" << int(QuibAppearance::info) << qint64(0) << "0 of 4 lessons · enrolled —";
    }
    void courseCards()
    {
        QFETCH(QString, course);
        QFETCH(QString, badge);
        QFETCH(int, appearance);
        QFETCH(qint64, bar);
        QFETCH(QString, line);
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kProgress + QStringLiteral("/7"),
            FakeReply::json({ { "courses", Json::array({ Json::parse(course.toStdString()) }) } }));
        LearnerProgressScreen *screen = openLearner(shown);
        auto *shownBadge = screen->findChild<QuibBadge *>(QStringLiteral("coursePercent"));
        QVERIFY(shownBadge);
        QCOMPARE(shownBadge->text(), badge);
        QCOMPARE(int(shownBadge->appearance()), appearance);
        // Only one course is in the reply, so the first bar found is its own.
        QCOMPARE(screen->findChild<ProgressLine *>()->percent(), bar);
        QVERIFY(hasLabel(screen, line));
    }

    void lessonsAndClasses()
    {
        TestApp app;
        ShownNavigator shown;
        // 720 of 3600 seconds reads 12m of 1h 0m: the minutes are written even when zero.
        const Json lessons = Json::array(
            { { { "title", "Basics" }, { "completed", true }, { "watched_seconds", 720 },
                { "duration_seconds", 3600 }, { "last_watched_at", "2026-03-05T14:07:00Z" } } });
        // 4080 seconds are 68 minutes, 1h 8m. The second class has no joined_at, which gives a
        // dash, and the role is named for the host but not for the participant.
        const Json classes = Json::array(
            { { { "room_title", "Office Hours" }, { "joined_at", "2026-03-05T14:07:00Z" },
                  { "total_seconds", 4080 }, { "join_count", 1 }, { "role", "participant" } },
                { { "room_title", "Clinic" }, { "total_seconds", 30 }, { "join_count", 3 },
                    { "role", "host" } } });
        app.server.on(kGet, kProgress + QStringLiteral("/7"),
            FakeReply::json({ { "lessons", lessons }, { "attendance", classes } }));
        LearnerProgressScreen *screen = openLearner(shown);
        QVERIFY(hasLabel(screen, QStringLiteral("— · 12m of 1h 0m · ") + kStart));
        // The reply holds no courses, so the first badge found is that of the lesson.
        QCOMPARE(screen->findChild<QuibBadge *>()->text(), QStringLiteral("Done"));
        QVERIFY(hasLabel(screen, kStart + QStringLiteral(" · 1h 8m · joined 1x")));
        QVERIFY(hasLabel(screen, QStringLiteral("— · 30s · joined 3x · host")));
    }

    void aFailureShowsItsText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        // The text of the field takes the place of the general message, so "No." is not what is
        // shown; the reply without field errors below falls back to its message.
        QTest::newRow("refused") << 422 << R"({"message": "No.", "errors": {"id": ["Gone."]}})"
                                 << "Gone.";
        QTest::newRow("not found") << 404 << R"({"message": "Member not found."})"
                                   << "Member not found.";
    }
    void aFailureShowsItsText()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, text);
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kProgress + QStringLiteral("/7"),
            FakeReply::json(Json::parse(body.toStdString()), status));
        LearnerProgressScreen *screen = openLearner(shown);
        QCOMPARE(screen->view()->shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(screen->view()->errorText(), text);
        QVERIFY(!screen->view()->hasRefresh());
    }
};

// The single .moc include below covers the three classes; it is needed because classes with
// Q_OBJECT are declared in this source file.
ZELQA_TEST(LearningAttendanceTest);
ZELQA_TEST(LearningProgressTest);
ZELQA_TEST(LearnerProgressScreenTest);
#include "attendance_progress_test.moc"
