/*
 * Checks the studio screen from two sides: card and error texts are compared row by row from data
 * tables, and the whole screen is driven by simulated input against a scripted server. The Studio
 * helper puts the screen in a navigator, waits for the class list and from then on counts the
 * changes of the home provider. A test therefore registers its replies on the TestApp first, then
 * builds Studio, then clicks, and reads the outcome from the notice, the navigator's depth, the
 * recorded requests and that count.
 */
#include "core/api_exception.h"
#include "data/member/studio_repository.h"
#include "features/learning/rooms/live_class_screen.h"
#include "features/studio/lesson_form_screen.h"
#include "features/studio/room_form_screen.h"
#include "features/studio/studio_cards.h"
#include "features/studio/studio_classes_tab.h"
#include "features/studio/studio_delegates.h"
#include "features/studio/studio_fixture.h"
#include "features/studio/studio_lessons_tab.h"
#include "features/studio/studio_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"

#include <QListView>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

namespace studio_screen_test {

using namespace studio_test;
using studio_cards::RoomAction;

// The enum value itself is the index, so the names must stand in the order of the QuibAppearance
// values: value 1 reads "warning", value 3 "info". A value added to the enum needs its name here
// too.
QString appearanceName(QuibAppearance appearance)
{
    static const char *const names[] = { "success", "warning", "danger", "info", "neutral" };
    return QString::fromLatin1(names[int(appearance)]);
}

/// The studio in a navigator, as the shell shows it, on its classes tab.
struct Studio
{
    explicit Studio(TestApp &app)
    {
        // The app-wide navigator points at a member of this object, so the destructor has to clear
        // it again.
        setAppNavigator(&navigator);
        navigator.setRoot(screen);
        navigator.resize(900, 700);
        navigator.show();
        // The list is null until the studio's home has loaded, so the wait is for a reply to GET
        // /studio. A test must have registered that reply before it builds this object; after 5
        // seconds the view's own error text explains the failure.
        QVERIFY2(QTest::qWaitFor([&] { return bool(classes()->list()); }, 5000),
            qPrintable(classes()->view().errorText()));
        // Counted from here on: an invalidation tells the listeners at once.
        m_watch = app.container.listen(studioHomeProvider, [this] { ++reloads; });
    }
    // The body runs before the members are destroyed, so the app-wide pointer is cleared while the
    // navigator still exists.
    ~Studio() { setAppNavigator(nullptr); }

    [[nodiscard]] StudioClassesTab *classes() const { return screen->classesTab(); }

    /// Clicks `action` on the card of row `row`.
    void click(int row, RoomAction action) const
    {
        // The card's buttons are found by geometry: the delegate is asked where it puts each
        // action for this row, and the click lands in the middle of that rectangle. The click goes
        // to the viewport because visualRect() gives viewport coordinates.
        QListView *list = classes()->list();
        const QModelIndex index = list->model()->index(row, 0);
        auto *delegate = static_cast<StudioRoomDelegate *>(list->itemDelegate());
        const auto *room = recordAt<StudioRoom>(index);
        for (const auto &[shown, box] :
            delegate->buttonRects(*room, list->visualRect(index), index)) {
            if (shown == action) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
                return;
            }
        }
        // QFAIL marks the test as failed but returns only from this helper, so the calling test
        // runs on to its next check.
        QFAIL("the card shows no such button");
    }

    Navigator navigator;
    // Handed to the navigator by setRoot() in the constructor; this struct does not delete it
    // itself.
    StudioScreen *screen = new StudioScreen;
    /// Changes of the studio's home since it first showed.
    int reloads = 0;

private:
    // Declared last and so destroyed first, while the counter its callback writes to still exists.
    // The callback captures this object, which is why a Studio has to stay where it was built.
    ProviderSubscription m_watch;
};

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name. The tests that show the screen each build their own TestApp, so replies
// and recorded requests do not carry over.
class StudioScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void actionsFollowTheStatusAndRights_data()
    {
        QTest::addColumn<Json>("room");
        QTest::addColumn<QStringList>("actions");

        // Every right at once, so that a row which still lacks a button shows that the status took
        // it away. A completed class, for instance, keeps only "Recordings & more" although all
        // three rights are set.
        const Json all = { { "can_start", true }, { "can_edit", true }, { "can_cancel", true } };
        // The rights to edit and cancel add nothing while a class is live, and joining does not
        // depend on the right to start. With can_start as well, the next row gains "End class".
        QTest::newRow("live, may not start")
            << room({ { "status", "live" }, { "can_edit", true }, { "can_cancel", true } })
            << QStringList { "Join as host", "Recordings & more" };
        QTest::newRow("live, may start")
            << room(with(all, { { "status", "live" } }))
            << QStringList { "Join as host", "End class", "Recordings & more" };
        QTest::newRow("scheduled, every right")
            << room(with(all, { { "status", "scheduled" } }))
            << QStringList { "Go live", "Edit", "Recordings & more", "Cancel" };
        QTest::newRow("scheduled, no right")
            << room({ { "status", "scheduled" } }) << QStringList { "Recordings & more" };
        QTest::newRow("completed") << room(with(all, { { "status", "completed" } }))
                                   << QStringList { "Recordings & more" };
        // Neither a draft nor a cancelled class can go live or be cancelled, even with those
        // rights; editing is what remains.
        QTest::newRow("draft") << room(with(all, { { "status", "draft" } }))
                               << QStringList { "Edit", "Recordings & more" };
        QTest::newRow("cancelled") << room(with(all, { { "status", "cancelled" } }))
                                   << QStringList { "Edit", "Recordings & more" };
    }

    void actionsFollowTheStatusAndRights()
    {
        // Within this test the fetched value hides the fixture function room().
        QFETCH(Json, room);
        QFETCH(QStringList, actions);

        QStringList shown;
        for (const RoomAction action : studio_cards::roomActions(StudioRoom::fromJson(room))) {
            shown << studio_cards::actionLabel(action);
        }
        // The list comparison covers the order as well as the labels, so moving a button on the
        // card fails here.
        QCOMPARE(shown, actions);
    }

    void cardLines_data()
    {
        // The expected text joins three results with " | ": the card's line, the badge's text and
        // the name of the badge's appearance.
        QTest::addColumn<Json>("record");
        QTest::addColumn<QString>("expected");

        QTest::newRow("class with nothing but its length")
            << room({ { "status_label", "Draft" } }) << "60 min | Draft | neutral";
        // The line's parts come in the order time, length, course, host. 2026-03-04 is a
        // Wednesday, so the time reads "Wed 4 Mar, 10:05", the hour as it was sent.
        QTest::newRow("class with every part")
            << room({ { "status", "scheduled" }, { "status_label", "Scheduled" },
                   { "scheduled_at", "2026-03-04T10:05:00" }, { "duration_minutes", 90 },
                   { "course", "Thesis" }, { "host", "Dr Mrema" } })
            << "Wed 4 Mar, 10:05 · 90 min · Thesis · Dr Mrema | Scheduled | info";
        // A live class has its own badge word, so the server's "On air" is not shown. The
        // completed class in the next row does show the server's label, "Done".
        QTest::newRow("live class") << room({ { "status", "live" }, { "status_label", "On air" } })
                                    << "60 min | Live | danger";
        QTest::newRow("completed class")
            << room({ { "status", "completed" }, { "status_label", "Done" } })
            << "60 min | Done | success";
        QTest::newRow("video with nothing") << video() << "no video yet | Draft | neutral";
        // With has_file set, "no video yet" disappears from the line, and the badge follows the
        // status "published".
        QTest::newRow("video of a category") << video({ { "duration_label", "12 min" },
            { "category", "Data" }, { "has_file", true }, { "status", "published" } })
                                             << "12 min · Data | Published | success";
        // The course wins over the category: both are given, but only "Python" appears. The
        // missing length leaves no gap or separator behind.
        QTest::newRow("video of a course")
            << video({ { "course", "Python" }, { "category", "Data" }, { "has_file", true } })
            << "Python | Draft | neutral";
    }

    void cardLines()
    {
        QFETCH(Json, record);
        QFETCH(QString, expected);

        using namespace studio_cards;
        QStringList parts;
        // The slug tells the two kinds of record apart: the class fixture has one and the video
        // fixture has none.
        if (record.contains("slug")) {
            const StudioRoom r = StudioRoom::fromJson(record);
            parts << roomLine(r) << roomBadgeText(r) << appearanceName(roomBadgeAppearance(r));
        } else {
            const StudioVideo v = StudioVideo::fromJson(record);
            parts << videoLine(v) << videoBadgeText(v) << appearanceName(videoBadgeAppearance(v));
        }
        QCOMPARE(parts.join(QStringLiteral(" | ")), expected);
    }

    void errorTexts_data()
    {
        QTest::addColumn<bool>("api");
        QTest::addColumn<std::optional<FieldErrors>>("errors");
        QTest::addColumn<QString>("expected");

        // The title has no messages and is passed over, so the first message of duration_minutes
        // is shown. The fields count in the order given; sorted by name, "access" would come first
        // and the text would be "No."
        QTest::newRow("first field with a message")
            << true
            << std::optional<FieldErrors>(FieldErrors { { "title", {} },
                   { "duration_minutes", { "Too long.", "Whole minutes." } },
                   { "access", { "No." } } })
            << "Too long.";
        // A map without fields and no map at all end alike, with the exception's own message.
        QTest::newRow("empty map")
            << true << std::optional<FieldErrors>(FieldErrors {}) << "The given data was invalid.";
        QTest::newRow("no map") << true << std::optional<FieldErrors>()
                                << "The given data was invalid.";
        QTest::newRow("not an API failure")
            << false << std::optional<FieldErrors>() << "Something went wrong. Try again.";
    }

    void errorTexts()
    {
        QFETCH(bool, api);
        QFETCH(std::optional<FieldErrors>, errors);
        QFETCH(QString, expected);

        // The exception is built for every row, but a row with api false passes null instead,
        // which is how a failure of another kind reaches formErrorText(). It then gets the general
        // text.
        const ApiException error(QStringLiteral("The given data was invalid."), 422, errors);
        QCOMPARE(formErrorText(api ? &error : nullptr), expected);
    }

    void theButtonsFollowTheRights()
    {
        for (const bool rights : { false, true }) {
            // Each pass needs its own app, since the rights are part of the one reply registered
            // for the studio's home.
            TestApp app;
            app.server.on(QStringLiteral("GET"), QStringLiteral("/studio"),
                data(home(Json::array({ room() }), Json::array({ video() }), rights)));
            Studio studio(app);
            // The classes show whatever the rights.
            QCOMPARE(studio.classes()->list()->model()->rowCount(), 1);
            // isVisible() is true only when the ancestors are shown as well, so this relies on the
            // helper having shown the navigator with the classes tab in front.
            QCOMPARE(studio.classes()->newButton()->isVisible(), rights);
            // The last card stays clear of the button.
            QCOMPARE(studio.classes()->list()->endSpace(), studio.classes()->primaryActionRoom());
            // Without the button there is nothing to stay clear of, so the space must be exactly
            // zero and not merely equal to the button's room.
            QCOMPARE(studio.classes()->list()->endSpace() > 0, rights);
            // The lessons are checked only after their tab has been brought to the front, because
            // a button on a hidden page would report itself invisible whatever the rights. The
            // list may take a moment to appear, hence the wait.
            studio.screen->tabs()->setCurrentIndex(1);
            QTRY_VERIFY(studio.screen->lessonsTab()->list());
            QCOMPARE(studio.screen->lessonsTab()->newButton()->isVisible(), rights);
        }
    }

    void classActionsShowTheirFixedNotice_data()
    {
        QTest::addColumn<QString>("status");
        // The action travels through the table as an int and is cast back to RoomAction in the
        // test.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("reloads");

        // Sent with the successful replies to show that a success displays the app's fixed text
        // and not this one. In the refused rows it is the server's reason that must appear.
        const Json words = { { "message", "The server's own words." } };
        QTest::newRow("cancel") << "scheduled" << int(RoomAction::cancel)
                                << "/studio/rooms/5/cancel" << FakeReply::json(words)
                                << "Class cancelled." << true;
        QTest::newRow("end") << "live" << int(RoomAction::endClass)
                             << "/learning/rooms/abstracts/end" << FakeReply::json(words)
                             << "Class ended." << true;
        // The field "room" comes first but has no message, so the notice is taken from "reason"
        // and not from the general "Invalid."
        QTest::newRow("cancel refused with a field error")
            << "scheduled" << int(RoomAction::cancel) << "/studio/rooms/5/cancel"
            << invalid(QStringLiteral("Invalid."),
                   { { "room", Json::array() }, { "reason", { "Too late to cancel." } } })
            << "Too late to cancel." << false;
        QTest::newRow("go live refused")
            << "scheduled" << int(RoomAction::goLive) << "/learning/rooms/abstracts/start"
            << FakeReply::json({ { "message", "The host is not ready." } }, 409)
            << "The host is not ready." << false;
        // A lone brace announced as JSON cannot be parsed. The change then counts as failed: the
        // notice is the app's own text and the home is not reloaded.
        QTest::newRow("end, unreadable reply")
            << "live" << int(RoomAction::endClass) << "/learning/rooms/abstracts/end"
            << FakeReply::raw("{", "application/json")
            << "The server sent a reply the app could not read." << false;
    }

    void classActionsShowTheirFixedNotice()
    {
        QFETCH(QString, status);
        QFETCH(int, action);
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        QFETCH(QString, notice);
        QFETCH(bool, reloads);

        TestApp app;
        // Both rights are given in every row so that the wanted button exists: a scheduled class
        // then offers "Go live" and "Cancel", a live one "End class".
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio"),
            data(home(Json::array({ room({ { "status", status.toStdString() },
                { "can_start", true }, { "can_cancel", true } }) }))));
        app.server.on(QStringLiteral("POST"), path, reply);
        Studio studio(app);
        studio.click(0, RoomAction(action));

        // The function needs its namespace here because the fetched value of the same name hides
        // it. Waiting for the notice comes first; once it shows, the request has been answered and
        // the checks below can be made without waiting.
        QTRY_COMPARE(studio_test::notice(studio.classes()), notice);
        QCOMPARE(app.server.requests(QStringLiteral("POST"), path).size(), 1);
        // Only whether the home changed is compared, since one reload may tell the listener more
        // than once.
        QCOMPARE(studio.reloads > 0, reloads);
        QVERIFY(!studio.classes()->isBusy());
        QCOMPARE(studio.navigator.depth(), 1); // a failed start opens nothing
    }

    // While "End class" runs, another change of the class waits; the extras still open.
    void aRunningChangeBlocksOnlyTheChanges()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio"),
            data(home(Json::array({ room({ { "status", "live" }, { "can_start", true } }) }))));
        // Atomic because the handler waits on it while the test goes on running.
        std::atomic<bool> released = false;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/learning/rooms/abstracts/end"),
            [&released](const RecordedRequest &) {
                // The wait ends after 500 rounds of 10 ms, about 5 seconds, even if the test never
                // releases it.
                for (int i = 0; i < 500 && !released; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                return FakeReply::json(Json::object());
            });
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/studio/rooms/5/extras"), data(Json::object()));
        Studio studio(app);
        studio.click(0, RoomAction::endClass);
        // The first request must have reached the server before the second click, otherwise the
        // test would not show that a running change blocks another.
        QTRY_COMPARE(
            app.server
                .requests(QStringLiteral("POST"), QStringLiteral("/learning/rooms/abstracts/end"))
                .size(),
            1);
        QVERIFY(studio.classes()->isBusy());
        studio.click(0, RoomAction::endClass);
        studio.click(0, RoomAction::extras);
        QCOMPARE(studio.navigator.depth(), 2);
        // Released only after the extras have opened, so that page demonstrably opened during the
        // change.
        released = true;
        QTRY_VERIFY(!studio.classes()->isBusy());
        // Counted again after the change has ended: the second click was dropped, not kept back
        // and sent later.
        QCOMPARE(
            app.server
                .requests(QStringLiteral("POST"), QStringLiteral("/learning/rooms/abstracts/end"))
                .size(),
            1);
    }

    void theActionsAreAlsoAMenuForTheKeyboard()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio"),
            data(home(
                Json::array({ room({ { "status", "scheduled" }, { "can_cancel", true } }) }))));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/rooms/5/cancel"),
            FakeReply::json(Json::object()));
        Studio studio(app);
        QListView *list = studio.classes()->list();
        // The request below names a point outside every row, so the menu has to take its class
        // from the current index set here.
        list->setCurrentIndex(list->model()->index(0, 0));
        // As the menu key asks: at no row, for the current one.
        Q_EMIT list->customContextMenuRequested(QPoint(-1, -1));
        // The emit has already returned, so the menu must open without blocking; it is then found
        // by its object name.
        auto *menu = studio.classes()->findChild<QMenu *>(QStringLiteral("roomActions"));
        QVERIFY(menu);
        QStringList labels;
        for (const QAction *action : menu->actions()) {
            labels << action->text();
        }
        QCOMPARE(labels, QStringList({ "Recordings & more", "Cancel" }));
        // Relies on the order checked just above, in which "Cancel" is last.
        menu->actions().last()->trigger();
        QTRY_COMPARE(studio_test::notice(studio.classes()), QStringLiteral("Class cancelled."));
    }

    void goLiveReloadsOnceTheClassHasClosed()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio"),
            data(
                home(Json::array({ room({ { "status", "scheduled" }, { "can_start", true } }) }))));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/learning/rooms/abstracts/start"),
            FakeReply::json({ { "message", "Live." } }));
        Studio studio(app);
        studio.click(0, RoomAction::goLive);

        QTRY_COMPARE(studio.navigator.depth(), 2);
        QVERIFY(studio_test::notice(studio.classes()).isEmpty());
        // While the live class is open the home stays as it was, and the server's "Live." is not
        // shown as a notice. The reload belongs to the closing of the class, checked after the
        // pop.
        QCOMPARE(studio.reloads, 0);
        // The class's join (unrouted here, so refused) is answered before the class closes: one
        // still on its way would be answered into the next test, after this one's client is gone.
        const auto *live = qobject_cast<LiveClassScreen *>(studio.navigator.top());
        QVERIFY(live);
        QTRY_VERIFY(live->errorText().has_value());
        studio.navigator.pop();
        QTRY_VERIFY(studio.reloads > 0);
    }

    void theFormsOpenForTheirItemAndTheHomeReloadsAfter()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio"),
            data(home(Json::array({ room({ { "can_edit", true } }) }), Json::array({ video() }))));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio/rooms/5"), data(room()));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio/videos/9"), data(video()));
        Studio studio(app);

        studio.click(0, RoomAction::edit);
        QTRY_VERIFY(qobject_cast<RoomFormScreen *>(studio.navigator.top()));
        // The cast is unchecked, but the line before has already established that the top page is
        // a RoomFormScreen.
        QCOMPARE(static_cast<PageScaffold *>(studio.navigator.top())->title(),
            QStringLiteral("Edit class"));
        // The edit form fetches the class by its id instead of relying on the card's data. Opening
        // it must not reload the home yet.
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/studio/rooms/5")).size(),
            1);
        QCOMPARE(studio.reloads, 0);
        // Nothing was saved, yet the home reloads: closing the form is enough.
        studio.navigator.pop();
        QTRY_VERIFY(studio.reloads > 0);

        // Set back to zero so that the reload after the edit form cannot pass for the one after
        // the new form.
        studio.reloads = 0;
        QTest::mouseClick(studio.classes()->newButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<RoomFormScreen *>(studio.navigator.top()));
        QCOMPARE(static_cast<PageScaffold *>(studio.navigator.top())->title(),
            QStringLiteral("New class"));
        studio.navigator.pop();
        QTRY_VERIFY(studio.reloads > 0);

        studio.screen->tabs()->setCurrentIndex(1);
        QTRY_VERIFY(studio.screen->lessonsTab()->list());
        QListView *lessons = studio.screen->lessonsTab()->list();
        // A lesson opens from a click on the middle of its card, with no button to aim for.
        QTest::mouseClick(lessons->viewport(), Qt::LeftButton, {},
            lessons->visualRect(lessons->model()->index(0, 0)).center());
        QTRY_VERIFY(qobject_cast<LessonFormScreen *>(studio.navigator.top()));
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/studio/videos/9")).size(),
            1);
        // Reset directly before the pop, so that only changes after the closing count.
        studio.reloads = 0;
        studio.navigator.pop();
        QTRY_VERIFY(studio.reloads > 0);
    }
};

} // namespace studio_screen_test

using studio_screen_test::StudioScreenTest;
ZELQA_TEST(StudioScreenTest);
#include "studio_screen_test.moc"
