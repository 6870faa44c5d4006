/*
 * Runs the class list and class detail screens against a fake server that answers with JSON. A
 * test builds a TestApp, registers its replies, and only then builds a screen, so that the first
 * request already finds an answer. It then polls until the asynchronous load has ended and looks
 * widgets up by object name. The link recorder is the one piece of state held by the test class,
 * and it is made anew around each run so that no opened address carries over.
 */
#include "features/learning/rooms/room_detail_screen.h"
#include "features/learning/rooms/rooms_screen.h"
#include "features/shell/destinations.h"
#include "support/link_recorder.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QListView>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <optional>

namespace room_screens_test {

// Builds the smallest class record the tests need and lays `extra` over it. A key in `extra`
// replaces the default of the same name, so a row could change even the slug; `extra` has to be a
// JSON object for the merge to work.
Json room(Json extra)
{
    Json value = { { "slug", "r1" }, { "title", "Thesis Clinic" } };
    value.update(extra);
    return value;
}

// Searches the whole tree below `root`, not just direct children. The result is null when no
// widget has both that name and the type W, so callers either check it or use it only after the
// load has ended.
template <typename W> W *named(QWidget &root, const char *name)
{
    return root.findChild<W *>(QLatin1String(name));
}

// Qt Test finds the private slots by name: a slot ending in `_data` fills the table for the slot
// of the same name without the suffix, which then runs once per row.
class RoomScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row; `emplace` builds a fresh recorder, so its
    // list starts empty.
    void init() { m_links.emplace(); }

    void cleanup() { m_links.reset(); }

    void eachTabAsksForItsClassesAndSaysWhenThereAreNone_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("emptyText");

        QTest::newRow("live") << 0 << "live"
                              << "No class is live right now.";
        QTest::newRow("upcoming") << 1 << "upcoming"
                                  << "No upcoming classes scheduled.";
        QTest::newRow("past") << 2 << "completed"
                              << "No past classes yet.";
    }

    void eachTabAsksForItsClassesAndSaysWhenThereAreNone()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, emptyText);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/rooms"),
            FakeReply::json({ { "data", Json::array() } }));
        RoomsScreen screen;
        screen.show();
        // For the first tab this changes nothing, as index 0 is already current; for the others it
        // is what starts the second request.
        screen.tabs()->setCurrentIndex(index);
        RoomList *list = screen.list(index);
        QVERIFY(list);
        // An empty list still counts as data, so the note is looked for inside the normal content
        // and not in an error state.
        QTRY_COMPARE(list->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(named<QLabel>(*list, "emptyNoteText")->text(), emptyText);
        // Only the tabs shown so far have loaded: the first one and this one, whose requests
        // may reach the server in either order.
        QTRY_COMPARE(app.server.requestCount(), index == 0 ? 1 : 2);
        QStringList asked;
        for (const RecordedRequest &request : app.server.requests()) {
            asked << request.queryValue(QStringLiteral("tab"));
        }
        QStringList expected { QStringLiteral("live") };
        // The first tab's key is already in the list. Adding it again for index 0 would demand a
        // second "live" request that is not made.
        if (index != 0) {
            expected << key;
        }
        // Sorting both sides takes arrival order out of the comparison: in the "past" row both
        // become "completed", "live", whichever request came first.
        asked.sort();
        expected.sort();
        QCOMPARE(asked, expected);
    }

    void aClassOpensItsDetail()
    {
        TestApp app;
        Navigator navigator;
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/rooms"),
            FakeReply::json({ { "data", { room({ { "is_live", true } }) } } }));
        auto *screen = new RoomsScreen;
        navigator.open(screen);
        navigator.resize(800, 600);
        navigator.show();
        // The list view is missing until the reply has been shown, so it is polled for before its
        // model and row positions are used.
        QTRY_VERIFY(screen->list(0)->list());
        QListView *list = screen->list(0)->list();
        // Item views receive mouse events on their viewport, and `visualRect` gives viewport
        // coordinates, so the click has to go there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
            list->visualRect(list->model()->index(0, 0)).center());
        auto *detail = qobject_cast<RoomDetailScreen *>(navigator.top());
        QVERIFY(detail);
        QCOMPARE(detail->slug(), QStringLiteral("r1"));
        // No reply is registered for the detail address, so the slug and title can only have come
        // from the tapped record.
        QCOMPARE(detail->title(), QStringLiteral("Thesis Clinic"));
        setAppNavigator(nullptr);
    }

    void detailShowsWhatTheClassAllows_data()
    {
        QTest::addColumn<Json>("detail");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");

        const Json calendar = { { "calendar_url", "https://example.org/c/r1.ics" } };
        QTest::newRow("live and joinable")
            << room({ { "status", "live" }, { "is_live", true }, { "can_join", true } })
            << QStringList { "joinLiveClass" } << QStringList { "joinNote", "addToCalendar" };
        // The server's `can_join` decides, not `is_live`. A class that is already live offers no
        // calendar entry either, even though it has an address for one.
        QTest::newRow("live, server says no")
            << room({ { "status", "live" }, { "is_live", true }, { "can_join", false },
                   { "calendar_url", "https://example.org/c.ics" } })
            << QStringList {} << QStringList { "joinLiveClass", "joinNote", "addToCalendar" };
        QTest::newRow("scheduled with a calendar entry")
            << room({ { "status", "scheduled" }, { "calendar_url", "https://example.org/c.ics" },
                   { "duration_minutes", 90 } })
            << QStringList { "joinNote", "addToCalendar", "roomLength" }
            << QStringList { "joinLiveClass" };
        QTest::newRow("scheduled without one")
            << room({ { "status", "scheduled" } }) << QStringList { "joinNote" }
            << QStringList { "addToCalendar", "roomLength" };
        // A length of 0 and a description of blanks alone are treated like missing values, so
        // neither gets a widget.
        QTest::newRow("no length, blank description")
            << room({ { "status", "ended" }, { "duration_minutes", 0 }, { "description", "  " } })
            << QStringList {} << QStringList { "roomLength", "roomDescription", "joinNote" };
        QTest::newRow("description and cancel reason")
            << room({ { "status", "cancelled" }, { "description", "Bring drafts." },
                   { "cancel_reason", "Host unwell." } })
            << QStringList { "roomDescription", "roomCancelReason" } << QStringList {};
    }

    void detailShowsWhatTheClassAllows()
    {
        QFETCH(Json, detail);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/rooms/r1"),
            FakeReply::json({ { "data", detail } }));
        RoomDetailScreen screen(QStringLiteral("r1"), QStringLiteral("Thesis Clinic"));
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        for (const QString &name : shown) {
            // A widget counts as shown when it exists in the tree; its visibility is not asked.
            // The name is passed along so that a failure tells which one was missing.
            QVERIFY2(screen.findChild<QWidget *>(name), qPrintable(name));
        }
        for (const QString &name : hidden) {
            // Merely hiding the widget would not pass, since `findChild` also finds hidden ones.
            QVERIFY2(!screen.findChild<QWidget *>(name), qPrintable(name));
        }
    }

    void detailTexts()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/rooms/r1"),
            FakeReply::json({ { "data",
                room({ { "status", "cancelled" }, { "status_label", "Cancelled" },
                    { "duration_minutes", 45 }, { "host", { { "name", "Ali" } } },
                    { "course", { { "name", "ai-basics" } } }, { "cancel_reason", "Host unwell." },
                    { "recordings", Json::array({ Json::object() }) } }) } }));
        RoomDetailScreen screen(QStringLiteral("r1"), QStringLiteral("Thesis Clinic"));
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        // Each row has its own label called "infoText", so the row is found by name first and the
        // label is searched only inside it. Both lookups are used unchecked, which is why the load
        // is awaited above.
        const auto info = [&](const char *name) {
            return named<QWidget>(screen, name)
                ->findChild<QLabel *>(QStringLiteral("infoText"))
                ->text();
        };
        QCOMPARE(info("roomLength"), QStringLiteral("45 minutes"));
        QCOMPARE(info("roomHost"), QStringLiteral("Host: Ali"));
        QCOMPARE(info("roomCourse"), QStringLiteral("ai-basics"));
        // The line reads as the status label, a colon and the reason: "Cancelled" and "Host
        // unwell." give "Cancelled: Host unwell."
        QCOMPARE(named<QLabel>(screen, "roomCancelReason")->text(),
            QStringLiteral("Cancelled: Host unwell."));
        // The recording in the reply is an empty object, so this is the name used when it has no
        // title of its own.
        QCOMPARE(
            named<QWidget>(screen, "recording")->accessibleName(), QStringLiteral("Recording"));
    }

    // Only web and webcal addresses reach the system; anything else says the calendar could
    // not be opened, as the system's own failure does.
    void calendarEntryOpensOnlyWebAndWebcal_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");

        QTest::newRow("https") << "https://example.org/c/r1.ics" << true;
        QTest::newRow("webcal") << "webcal://example.org/c/r1.ics" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }

    void calendarEntryOpensOnlyWebAndWebcal()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/rooms/r1"),
            FakeReply::json({ { "data",
                room(
                    { { "status", "scheduled" }, { "calendar_url", address.toStdString() } }) } }));
        RoomDetailScreen screen(QStringLiteral("r1"), QStringLiteral("Thesis Clinic"));
        screen.resize(600, 700);
        screen.show();
        // The button depends on `calendar_url` from the reply, so it cannot be clicked before the
        // load has ended.
        QTRY_VERIFY(named<QuibButton>(screen, "addToCalendar"));
        QTest::mouseClick(named<QuibButton>(screen, "addToCalendar"), Qt::LeftButton);

        // Comparing the whole list also catches an address opened twice. It is read right after
        // the click, so the opening has to happen within the click itself.
        QCOMPARE(m_links->opened, opened ? QList<QUrl> { QUrl(address) } : QList<QUrl> {});
        QLabel *notice = named<QLabel>(screen, "noticeText");
        // The notice and the opening exclude each other: the "file" row must have a notice, the
        // "https" row must have none.
        QCOMPARE(notice != nullptr, !opened);
        if (notice) {
            QCOMPARE(notice->text(), QStringLiteral("Could not open your calendar app."));
        }
    }

private:
    // Optional so that `init` and `cleanup` decide its lifetime; it holds a value only while a
    // test runs.
    std::optional<LinkRecorder> m_links;
};

ZELQA_TEST(RoomScreensTest);

} // namespace room_screens_test

#include "room_screens_test.moc"
