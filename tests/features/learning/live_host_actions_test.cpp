/*
 * Tests what a manager can do in a live class: let guests in, act on a participant, run breakout
 * rooms and polls, and moderate. A LiveClass fixture gets a canned feed and canned POST replies,
 * enter() opens the screen, a panel is opened and a click sends a request. The test then compares
 * what reached the fake server (path, JSON body, number of feed reads) with what the user sees
 * (notice, visible and enabled controls). Replies are set up before the click that needs them, and
 * settle() lets the asynchronous traffic end before reads are counted.
 */
#include "features/learning/live/live_action_list.h"
#include "features/learning/live/live_board_canvas.h"
#include "features/learning/live/live_board_panel.h"
#include "features/learning/live/live_host_panel.h"
#include "features/learning/live/live_people_panel.h"
#include "features/learning/live/live_side_channel.h"
#include "features/learning/live_class_fixture.h"
#include "support/test_registry.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <thread>

namespace live_host_actions_test {

using namespace std::chrono_literals;
using namespace live_class_fixture;

const QString kFeed = roomPath("feed");
const QString kBoard = roomPath("board");
const QString kStrokes = roomPath("board/strokes");

// The member (1) manages the class with a host (2), a learner with the hand up (5) and a guest
// in breakout room 2 (951), two guests waiting and an open poll.
Json managerFeed(Json extra = Json::object())
{
    // The order of the entries gives the row numbers used by the tests: participant row 0 is Mina,
    // 1 Dr Host, 2 Halima and 3 the visitor; waiting row 0 is 951 and row 1 is 952. Moving an
    // entry sends the clicks to someone else.
    Json feed = feedReply({ { "is_manager", true },
        { "participants",
            { { { "user_id", 1 }, { "name", "Mina" }, { "is_me", true } },
                { { "user_id", 2 }, { "name", "Dr Host" }, { "role", "host" } },
                { { "user_id", 5 }, { "name", "Halima" },
                    { "hand_raised_at", "2026-03-04T10:00:00Z" } },
                { { "user_id", 951 }, { "name", "Visitor" }, { "is_guest", true },
                    { "breakout", 2 }, { "permissions", { { "audio", true } } } } } },
        { "guests",
            { { "enabled", true }, { "link", "https://zelqa.example/g/abc" },
                { "waiting",
                    { { { "user_id", 951 }, { "name", "Guest A" } },
                        { { "user_id", 952 }, { "name", "Guest B" } } } } } },
        { "polls", { { { "id", 7 }, { "question", "Ready?" }, { "is_open", true } } } },
        { "board", { { "active", true } } } });
    // update() merges top-level keys only, so a key in extra replaces the whole value. Passing
    // guests would drop the link and both waiting guests; guestActions() therefore edits the
    // returned feed instead.
    feed.update(extra);
    return feed;
}

// Runs the event loop until no feed read is underway and no action is busy, for at most qWaitFor's
// default of five seconds. A timeout only logs a warning, so it is left to the checks that follow
// to fail the test.
void settle(LiveClassScreen &screen)
{
    if (!QTest::qWaitFor([&] { return screen.feedReadsUnderway() == 0 && !screen.isBusy(); })) {
        qWarning("the class did not settle");
    }
}

// Settles before returning, so callers can take their baseline count of feed reads right
// afterwards. The result is null if the tab's panel is not a Panel, and callers use it unchecked,
// so tab and type must match.
template <typename Panel> Panel *openPanel(LiveClassScreen &screen, LivePanelTab tab)
{
    screen.openPanel(tab);
    settle(screen);
    return qobject_cast<Panel *>(screen.panelStrip()->panel(tab));
}

// The search starts at the top-level window, not at the given widget, so a sheet or dialog
// elsewhere in the same window is found too. Null if there is none.
template <typename T> T *child(const QWidget &in, const char *name)
{
    return in.window()->findChild<T *>(QLatin1String(name));
}

QPushButton *buttonNamed(const QWidget &in, const QString &text)
{
    for (auto *button : in.findChildren<QPushButton *>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Buttons are addressed by their rectangle within the list, so the click goes to the viewport.
// Their numbers depend on the list: for waiting guests 0 denies and 1 lets in, for open polls 0
// closes the poll.
void pressListButton(LiveActionList *list, int row, int button)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->buttonRect(row, button).center());
}

/// The open person sheet, or null.
QWidget *personSheet(const QWidget &screen)
{
    // A closing sheet may still be found by name, so it counts as gone once isClosing() is true.
    // Waits for its disappearance then don't depend on when the widget is destroyed.
    auto *sheet = child<QWidget>(screen, "livePersonSheet");
    return sheet && BottomSheet::of(sheet) && !BottomSheet::of(sheet)->isClosing() ? sheet
                                                                                   : nullptr;
}

void clickPerson(LiveClassScreen &screen, int row)
{
    auto *people
        = qobject_cast<LivePeoplePanel *>(screen.panelStrip()->panel(LivePanelTab::people));
    CardListView *list = people->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
        list->visualRect(list->model()->index(row, 0)).center());
}

// Every test slot builds its own LiveClass and screen, so nothing carries over between tests or
// between the rows of a _data table.
class LiveHostActionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "Let in" for the first waiting guest, as the server answers it.
    void hostActionTexts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("readsFeed");

        // A readable message is shown as it stands, an empty body with status 200 becomes "Done.",
        // and with a 422 the errors are looked at before the message. The feed is read again after
        // the two successes only; the unreadable 200 below is not one.
        QTest::newRow("the server's word")
            << QByteArray(R"({"message":"Guest A is in."})") << 200 << "Guest A is in." << true;
        QTest::newRow("an empty body") << QByteArray() << 200 << "Done." << true;
        // Errors win over message, and the first entry of the first field wins among them, so
        // "Late.", "No." and "Invalid." are not shown.
        QTest::newRow("the first field's first message") << QByteArray(
            R"({"message":"Invalid.","errors":{"guest":["Gone.","Late."],
                "user":["No."]}})") << 422 << "Gone." << false;
        // An empty first field does not pass the turn to the next one: "No." is skipped and the
        // notice falls back to message.
        QTest::newRow("a first field without messages")
            << QByteArray(R"({"message":"Invalid.","errors":{"guest":[],"user":["No."]}})") << 422
            << "Invalid." << false;
        // Status 200 is not enough: message is a number where text is needed, so the reply is
        // treated as a failure.
        QTest::newRow("an unreadable reply")
            << QByteArray(R"({"message":5})") << 200 << "Something went wrong. Try again." << false;
    }

    void hostActionTexts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, notice);
        QFETCH(bool, readsFeed);

        LiveClass live;
        live.serveFeed(managerFeed());
        live.app.server.on(QStringLiteral("POST"), roomPath("guests/951/admit"),
            reply.isEmpty() ? FakeReply::empty(status)
                            : FakeReply::raw(reply, "application/json", status));
        auto screen = live.enter();
        auto *host = openPanel<LiveHostPanel>(*screen, LivePanelTab::host);
        const int reads = live.count("GET", kFeed);
        pressListButton(
            host->findChild<LiveActionList *>(QStringLiteral("liveWaitingGuests")), 0, 1);
        QTRY_COMPARE(noticeOf(*screen), notice);
        // The notice can appear before the feed read that follows a success has ended. Settling
        // makes the count below final: reads + 1 or unchanged.
        settle(*screen);
        QCOMPARE(live.lastBody("POST", roomPath("guests/951/admit")), Json::object());
        QCOMPARE(live.count("GET", kFeed), reads + (readsFeed ? 1 : 0));
        QVERIFY(!screen->isBusy());
    }

    // Halima (row 2): no rights of her own, her hand up.
    void thePersonSheet_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("dialog"); // 0 none, 1 cancel, 2 remove
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");

        // The body names just the right that was switched; audio and screen are left out rather
        // than restated as false.
        QTest::newRow("camera right on") << "personRight:video" << 0 << "participants/5/permissions"
                                         << QByteArray(R"({"video":true})");
        QTest::newRow("screen right on")
            << "personRight:screen" << 0 << "participants/5/permissions"
            << QByteArray(R"({"screen":true})");
        QTest::newRow("mute") << "personMute" << 0 << "participants/5/mute"
                              << QByteArray(R"({"kind":"audio"})");
        QTest::newRow("camera off")
            << "personCameraOff" << 0 << "participants/5/mute" << QByteArray(R"({"kind":"video"})");
        QTest::newRow("lower hand")
            << "personLowerHand" << 0 << "participants/5/lower-hand" << QByteArray("{}");
        // An empty path means that no request may go out; thePersonSheet() returns early for this
        // row and ignores the body.
        QTest::newRow("remove, then cancel") << "personRemove" << 1 << QString() << QByteArray();
        QTest::newRow("remove") << "personRemove" << 2 << "participants/5/remove"
                                << QByteArray("{}");
    }

    void thePersonSheet()
    {
        QFETCH(QString, choice);
        QFETCH(int, dialog);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);

        LiveClass live;
        live.serveFeed(managerFeed());
        // One reply serves all paths under participants/. Its "Done!" differs from the "Done."
        // shown for an empty reply, so the notice check proves that the server's own text is used.
        live.app.server.onPrefix(
            QStringLiteral("POST"), roomPath("participants/"), [](const RecordedRequest &) {
                return FakeReply::json({ { "message", "Done!" } });
            });
        auto screen = live.enter();
        openPanel<LivePeoplePanel>(*screen, LivePanelTab::people);
        clickPerson(*screen, 2);
        QTRY_VERIFY(personSheet(*screen));
        QWidget *sheet = personSheet(*screen);
        for (const char *right : { "audio", "video", "screen" }) {
            QVERIFY(
                !sheet
                     ->findChild<QCheckBox *>(QStringLiteral("personRight:") + QLatin1String(right))
                     ->isChecked());
        }
        const int reads = live.count("GET", kFeed);
        sheet->findChild<QAbstractButton *>(choice)->click();
        if (dialog > 0) {
            QTRY_VERIFY(child<QDialog>(*screen, "promptDialog"));
            auto *ask = child<QDialog>(*screen, "promptDialog");
            QCOMPARE(ask->windowTitle(), QStringLiteral("Remove Halima?"));
            ask->findChild<QAbstractButton *>(
                   dialog == 1 ? QStringLiteral("promptCancel") : QStringLiteral("promptConfirm"))
                ->click();
        }
        // After a cancel the dialog must be gone and the class settled before the requests are
        // searched, or a late one could be missed. Paths without "participants", such as the feed,
        // are fine.
        if (path.isEmpty()) {
            QTRY_VERIFY(!child<QDialog>(*screen, "promptDialog"));
            settle(*screen);
            for (const auto &request : live.app.server.requests()) {
                QVERIFY(!request.path.contains(u"participants"));
            }
            return;
        }
        QTRY_COMPARE(noticeOf(*screen), QStringLiteral("Done!"));
        settle(*screen);
        QCOMPARE(live.lastBody("POST", roomPath(path.toLatin1().constData())),
            Json::parse(body.constData()));
        QCOMPARE(live.count("GET", kFeed), reads + 1);
    }

    // Only a manager's taps on people who are neither the member nor a host open a sheet.
    void whoseRowsOpenASheet()
    {
        LiveClass live;
        live.serveFeed(managerFeed());
        auto screen = live.enter();
        openPanel<LivePeoplePanel>(*screen, LivePanelTab::people);
        for (const int row : { 0, 1 }) {
            clickPerson(*screen, row);
            QVERIFY(!personSheet(*screen));
        }
        // The guest: her microphone right shows, and no hand to lower.
        clickPerson(*screen, 3);
        QTRY_VERIFY(personSheet(*screen));
        QWidget *sheet = personSheet(*screen);
        // The box is checked because of permissions.audio in the feed. Without hand_raised_at the
        // lower-hand control does not exist at all, rather than being hidden.
        QVERIFY(sheet->findChild<QCheckBox *>(QStringLiteral("personRight:audio"))->isChecked());
        QVERIFY(!sheet->findChild<QWidget *>(QStringLiteral("personLowerHand")));
        BottomSheet::closeSheetOf(sheet);
        QTRY_VERIFY(!personSheet(*screen));

        Json learner = managerFeed();
        // Nothing else in the feed changes, and row 2 does open a sheet for a manager in
        // thePersonSheet(), so is_manager alone accounts for the refusal.
        learner["is_manager"] = false;
        live.serveFeed(learner);
        openPanel<LivePeoplePanel>(*screen, LivePanelTab::people);
        openPanel<LivePeoplePanel>(*screen, LivePanelTab::people);
        clickPerson(*screen, 2);
        QVERIFY(!personSheet(*screen));
    }

    void onlyManagersSeeTheHostControls()
    {
        LiveClass live;
        // Guest links are enabled, and a manager would see the switch, as the "link off" row of
        // theGuestSection() shows. Here the feed does not set is_manager.
        live.serveFeed(feedReply({ { "guests", { { "enabled", true } } } }));
        auto screen = live.enter();
        auto *host = openPanel<LiveHostPanel>(*screen, LivePanelTab::host);
        // The controls exist for a learner too but are hidden. isVisibleTo() asks about visibility
        // within the panel, whether or not the panel itself is on screen.
        QVERIFY(!buttonNamed(*host, QStringLiteral("Lock"))->isVisibleTo(host));
        QVERIFY(!host->findChild<QCheckBox *>(QStringLiteral("liveGuestLink"))->isVisibleTo(host));
    }

    void theGuestSection_data()
    {
        QTest::addColumn<Json>("guests");
        QTest::addColumn<QString>("shown");

        const auto row = [](const char *name, Json guests, const char *shown) {
            QTest::newRow(name) << guests << QString::fromLatin1(shown);
        };
        // nullptr becomes a JSON null, and then not even the heading shows.
        row("no guest record", nullptr, "");
        row("turned off for the platform", { { "enabled", false } }, "Guests|note");
        row("link off", { { "enabled", true } }, "Guests|link");
        row("link on", { { "enabled", true }, { "link", "https://x.example/g" } },
            "Guests|link|waiting room|copy");
        // Guests who wait are listed even without a link. "waiting" stands for the count label,
        // "waiting room" for the switch.
        row("guests waiting",
            { { "enabled", true }, { "waiting", { { { "user_id", 3 }, { "name", "A" } } } } },
            "Guests|link|waiting|list");
    }

    void theGuestSection()
    {
        QFETCH(Json, guests);
        QFETCH(QString, shown);

        LiveClass live;
        Json feed = managerFeed();
        feed["guests"] = guests;
        live.serveFeed(feed);
        auto screen = live.enter();
        auto *host = openPanel<LiveHostPanel>(*screen, LivePanelTab::host);
        // Gathers a word for each visible part. The two labels are found by their text and come
        // first; the named parts follow in the order of the array below, not of the layout. The
        // expected strings must keep that order.
        QStringList seen;
        const auto visible
            = [host](const QWidget *widget) { return widget && widget->isVisibleTo(host); };
        for (auto *label : host->findChildren<QLabel *>()) {
            if (label->text() == u"Guests" && visible(label)) {
                seen << QStringLiteral("Guests");
            }
            if (label->text().startsWith(u"Guest links are turned off") && visible(label)) {
                seen << QStringLiteral("note");
            }
        }
        const std::pair<const char *, const char *> parts[] = { { "liveGuestLink", "link" },
            { "liveWaitingRoom", "waiting room" }, { "liveCopyGuestLink", "copy" },
            { "liveWaitingCount", "waiting" }, { "liveWaitingGuests", "list" } };
        for (const auto &[name, word] : parts) {
            if (visible(host->findChild<QWidget *>(QLatin1String(name)))) {
                seen << QLatin1String(word);
            }
        }
        QCOMPARE(seen.join(u'|'), shown);
    }

    void guestActions_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("link off") << "liveGuestLink"
                                  << "guest-link" << QByteArray(R"({"enabled":false})");
        QTest::newRow("waiting room on")
            << "liveWaitingRoom"
            << "guest-link" << QByteArray(R"({"enabled":true,"waiting_room":true})");
        QTest::newRow("let all in") << "liveAdmitAll"
                                    << "guests/admit-all" << QByteArray("{}");
        // "deny" is not an object name: guestActions() takes it as the sign to press button 0 of
        // row 1, guest 952.
        QTest::newRow("deny the second") << "deny"
                                         << "guests/952/deny" << QByteArray("{}");
    }

    void guestActions()
    {
        QFETCH(QString, control);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);

        LiveClass live;
        Json feed = managerFeed();
        // Starting from false makes the click ask for true. The served feed stays like this
        // throughout, so after the action both switches must be back at link on and waiting room
        // off.
        feed["guests"]["waiting_room"] = false;
        live.serveFeed(feed);
        // The prefix covers guest-link as well as guests/. An object without message gives
        // "Done.", just as an empty body does.
        live.app.server.onPrefix(QStringLiteral("POST"), roomPath("gu"),
            [](const RecordedRequest &) { return FakeReply::json(Json::object()); });
        auto screen = live.enter();
        auto *host = openPanel<LiveHostPanel>(*screen, LivePanelTab::host);
        if (control == u"deny") {
            pressListButton(
                host->findChild<LiveActionList *>(QStringLiteral("liveWaitingGuests")), 1, 0);
        } else {
            host->findChild<QAbstractButton *>(control)->click();
        }
        QTRY_COMPARE(noticeOf(*screen), QStringLiteral("Done."));
        settle(*screen);
        QCOMPARE(live.lastBody("POST", roomPath(path.toLatin1().constData())),
            Json::parse(body.constData()));
        // The switches keep showing what the server says.
        QVERIFY(host->findChild<QCheckBox *>(QStringLiteral("liveGuestLink"))->isChecked());
        QVERIFY(!host->findChild<QCheckBox *>(QStringLiteral("liveWaitingRoom"))->isChecked());
    }

    void breakoutRooms()
    {
        LiveClass live;
        live.serveFeed(managerFeed());
        live.app.server.onPrefix(QStringLiteral("POST"), roomPath("breakouts"),
            [](const RecordedRequest &) { return FakeReply::json(Json::object()); });
        auto screen = live.enter();
        auto *host = openPanel<LiveHostPanel>(*screen, LivePanelTab::host);
        auto *fewer = host->findChild<QToolButton *>(QStringLiteral("liveFewerRooms"));
        auto *more = host->findChild<QToolButton *>(QStringLiteral("liveMoreRooms"));
        // With no breakouts record in the feed the count starts at 2. The panel keeps it between 1
        // and 20: the first click below reaches 1 and disables the button, so the second changes
        // nothing.
        QCOMPARE(host->breakoutCount(), 2);
        fewer->click();
        fewer->click();
        QCOMPARE(host->breakoutCount(), 1);
        QVERIFY(!fewer->isEnabled());
        // From 1, nineteen clicks reach 20; the other six do nothing, as click() has no effect on
        // a disabled button.
        for (int i = 0; i < 25; ++i) {
            more->click();
        }
        QCOMPARE(host->breakoutCount(), 20);
        QVERIFY(!more->isEnabled());
        host->findChild<QAbstractButton *>(QStringLiteral("liveShuffle"))->click();
        settle(*screen);
        QCOMPARE(live.lastBody("POST", roomPath("breakouts")),
            Json({ { "count", 20 }, { "shuffle", true } }));
        host->findChild<QAbstractButton *>(QStringLiteral("liveOpenRooms"))->click();
        settle(*screen);
        QCOMPARE(live.count("POST", roomPath("breakouts/open")), 1);

        // A new served feed does not reach the screen until it is read, hence loadFeed(). The
        // heading then shows the server's 3, not the 20 picked above, and the count and shuffle
        // controls give way to the one that closes the rooms.
        live.serveFeed(managerFeed({ { "breakouts", { { "open", true }, { "count", 3 } } } }));
        screen->sideChannel()->loadFeed(true);
        settle(*screen);
        QCOMPARE(host->findChild<QLabel *>(QStringLiteral("liveBreakoutHeading"))->text(),
            QStringLiteral("Breakout rooms · 3 open"));
        QVERIFY(!host->findChild<QWidget *>(QStringLiteral("liveShuffle"))->isVisibleTo(host));
        QVERIFY(!more->isVisibleTo(host));
        host->findChild<QAbstractButton *>(QStringLiteral("liveBringBack"))->click();
        settle(*screen);
        QCOMPARE(live.count("POST", roomPath("breakouts/close")), 1);
    }

    // The fields and the count survive feed reads; they start afresh when the panel leaves.
    void newPollsAndTheirState()
    {
        LiveClass live;
        live.serveFeed(managerFeed());
        live.app.server.on(QStringLiteral("POST"), roomPath("polls"),
            FakeReply::json({ { "polls", Json::array() } }));
        live.app.server.on(QStringLiteral("POST"), roomPath("polls/7/close"),
            FakeReply::json({ { "polls", Json::array() } }));
        auto screen = live.enter();
        auto *host = openPanel<LiveHostPanel>(*screen, LivePanelTab::host);
        auto *question = host->findChild<QLineEdit *>(QStringLiteral("livePollQuestion"));
        auto *options = host->findChild<QPlainTextEdit *>(QStringLiteral("livePollOptions"));
        QCOMPARE(options->toPlainText(), QStringLiteral("Yes\nNo"));
        // The request must carry tidied text: the question is trimmed to "Ready?", option lines
        // are trimmed and empty ones dropped, so these four lines become the two options Yes and
        // No.
        question->setText(QStringLiteral("  Ready?  "));
        options->setPlainText(QStringLiteral("Yes\n\n  No  \n"));
        host->findChild<QToolButton *>(QStringLiteral("liveMoreRooms"))->click();
        host->findChild<QAbstractButton *>(QStringLiteral("livePublishPoll"))->click();
        settle(*screen);
        QCOMPARE(live.lastBody("POST", roomPath("polls")),
            Json({ { "question", "Ready?" }, { "options", { "Yes", "No" } } }));
        // Only the request is tidied: the field keeps what was typed, and a successful publish
        // does not clear it. The count is 2 plus the one click above.
        QCOMPARE(question->text(), QStringLiteral("  Ready?  "));
        QCOMPARE(host->breakoutCount(), 3);

        pressListButton(host->findChild<LiveActionList *>(QStringLiteral("liveOpenPolls")), 0, 0);
        settle(*screen);
        QCOMPARE(live.count("POST", roomPath("polls/7/close")), 1);
        QCOMPARE(question->text(), QStringLiteral("  Ready?  "));

        // Showing the chat makes the host panel leave, which resets it. The pointers fetched at
        // the start are used again afterwards, so the panel has to keep the same child widgets
        // while it is away.
        openPanel<QWidget>(*screen, LivePanelTab::chat);
        openPanel<QWidget>(*screen, LivePanelTab::host);
        QCOMPARE(question->text(), QString());
        QCOMPARE(options->toPlainText(), QStringLiteral("Yes\nNo"));
        QCOMPARE(host->breakoutCount(), 2);

        // A reply that does not read fails with the fixed text and leaves nothing busy.
        live.app.server.on(QStringLiteral("POST"), roomPath("polls"),
            FakeReply::json({ { "polls", Json::object() } }));
        // The reply is valid JSON, but polls is an object where the accepted replies had an array.
        // Busy must end here too, or the guest controls would stay disabled.
        host->findChild<QAbstractButton *>(QStringLiteral("livePublishPoll"))->click();
        QTRY_COMPARE(noticeOf(*screen), QStringLiteral("Something went wrong. Try again."));
        QVERIFY(!screen->isBusy());
    }

    // While an action runs, the guest controls and "Publish poll" wait; moderation, breakout
    // and closing polls do not.
    void whatWaitsWhileBusy()
    {
        LiveClass live;
        live.serveFeed(managerFeed());
        // The server's handler waits on this flag while the test carries on, so two threads use it
        // and it must be atomic.
        std::atomic<bool> release { false };
        live.app.server.on(
            QStringLiteral("POST"), roomPath("moderate"), [&release](const RecordedRequest &) {
                // Holds the reply back until release is set. The limit of 2000 rounds of 5 ms,
                // about ten seconds, ends the wait even if the test stops early.
                for (int i = 0; i < 2000 && !release; ++i) {
                    std::this_thread::sleep_for(5ms);
                }
                return FakeReply::json({ { "message", "Not allowed." } }, 403);
            });
        auto screen = live.enter();
        auto *host = openPanel<LiveHostPanel>(*screen, LivePanelTab::host);
        buttonNamed(*host, QStringLiteral("Lower hands"))->click();
        QTRY_VERIFY(screen->isBusy());
        for (const char *name :
            { "liveGuestLink", "liveWaitingRoom", "liveAdmitAll", "livePublishPoll" }) {
            QVERIFY2(!host->findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);
        }
        for (const char *name : { "liveShuffle", "liveOpenRooms", "liveCopyGuestLink" }) {
            QVERIFY2(host->findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);
        }
        QVERIFY(buttonNamed(*host, QStringLiteral("Lock"))->isEnabled());
        // The list's buttons are not looked up as widgets with an enabled state, so the test
        // presses "Let in" and checks that no request goes out.
        pressListButton(
            host->findChild<LiveActionList *>(QStringLiteral("liveWaitingGuests")), 0, 1);
        QCOMPARE(live.count("POST", roomPath("guests/951/admit")), 0);

        release = true;
        QTRY_COMPARE(noticeOf(*screen), QStringLiteral("Not allowed."));
        QVERIFY(!screen->isBusy());
        QCOMPARE(
            live.lastBody("POST", roomPath("moderate")), Json({ { "action", "lower_hands" } }));
    }

    void moderationBodies()
    {
        LiveClass live;
        live.serveFeed(managerFeed());
        // The reply carries a message, so the empty notice at the end shows that the text is held
        // back, not that there was none.
        live.app.server.on(QStringLiteral("POST"), roomPath("moderate"),
            FakeReply::json({ { "message", "Done." } }));
        auto screen = live.enter();
        auto *host = openPanel<LiveHostPanel>(*screen, LivePanelTab::host);
        const std::pair<const char *, const char *> buttons[] = {
            { "Lock", R"({"action":"lock","locked":true})" },
            { "Unlock", R"({"action":"lock","locked":false})" },
            { "Mute all", R"({"action":"mute_all","kind":"audio"})" },
            { "Record", R"({"action":"recording","recording":true})" },
            { "Stop rec", R"({"action":"recording","recording":false})" },
            { "+15 min", R"({"action":"extend","minutes":15})" },
        };
        for (const auto &[label, body] : buttons) {
            // Taken anew in each round, since the previous click added a read of its own; one
            // click must cause exactly one.
            const int reads = live.count("GET", kFeed);
            buttonNamed(*host, QString::fromUtf8(label))->click();
            settle(*screen);
            QCOMPARE(live.lastBody("POST", roomPath("moderate")), Json::parse(body));
            QCOMPARE(live.count("GET", kFeed), reads + 1);
        }
        // Moderation says nothing when it succeeds.
        QCOMPARE(noticeOf(*screen), QString());
    }
};

ZELQA_TEST(LiveHostActionsTest);

} // namespace live_host_actions_test

#include "live_host_actions_test.moc"
