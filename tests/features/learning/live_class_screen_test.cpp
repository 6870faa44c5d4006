/*
 * Plays a member's live class session against a scripted media room and a fake server, then checks
 * what the screen shows, which calls reach the room and which requests reach the server. Opening
 * the screen sends the join, builds a room from the reply's config and connects it, and the feed
 * is read only once that has worked. Each test builds its own LiveClass and scripts replies and
 * failures before the step that meets them. Joins and leaves are counted throughout, because a
 * join the server may have taken has to be matched by a leave.
 */
#include "features/learning/live_class_fixture.h"
#include "features/learning/rooms/live_message_view.h"
#include "features/learning/rooms/live_panel_strip.h"
#include "features/learning/rooms/live_participant_strip.h"
#include "features/learning/rooms/live_stage.h"
#include "features/learning/rooms/room_detail_screen.h"
#include "support/log_capture.h"
#include "support/test_registry.h"
#include "widgets/capture_source_picker.h"
#include "widgets/media/media_video_view.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <thread>

namespace live_class_screen_test {

using namespace std::chrono_literals;
using namespace live_class_fixture;

// The same four paths serve both to script replies and to count requests, so a scripted route and
// its count cannot drift apart.
const QString kJoin = roomPath("join");
const QString kFeed = roomPath("feed");
const QString kLeave = roomPath("leave");
const QString kHand = roomPath("hand");
// Shown both when the join reply holds an unusable config and when the room itself fails to
// connect, so the member sees one text for either cause.
const QString kConnectionText = QStringLiteral(
    "Could not connect to the live class. Check your internet connection and try again.");
const QString kEndedText = QStringLiteral("The class has ended or you were disconnected.");

// Builds a remote participant whose values can be told apart in a check. For "ana" the name is
// "ANA", the publication is "ana-cam" and the track is "ana cam", so a tile showing "ana" would
// reveal that the identity was used in place of the name.
MediaParticipant person(const QString &identity, bool speaking = false, bool camera = false)
{
    MediaParticipant someone;
    someone.identity = identity;
    someone.name = identity.toUpper();
    someone.isSpeaking = speaking;
    if (camera) {
        someone.video << MediaVideoPublication { identity + QStringLiteral("-cam"),
            MediaSourceKind::Camera, false,
            ScriptedMediaRoom::track(identity + QStringLiteral(" cam")) };
    }
    return someone;
}

// The view is dereferenced unchecked, so this needs a screen that has already built its
// LiveMessageView.
QString messageOf(const LiveClassScreen &screen)
{
    return screen.findChild<LiveMessageView *>()->text();
}

// Asks for visibility relative to the screen, which holds even when the top-level window was never
// shown. A missing button counts as not offered.
bool offersTryAgain(const LiveClassScreen &screen)
{
    auto *button = screen.findChild<QWidget *>(QStringLiteral("liveMessageAction"));
    return button && button->isVisibleTo(&screen);
}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Because a class with Q_OBJECT is defined in a .cpp here, the generated
// .moc has to be included after it.
class LiveClassScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each expected server is flattened to urls joined by "+", then "/username/credential". The
    // first server of the relay row becomes "turns:a.example+turn:b.example/u1/c1"; the second has
    // no login and ends in two bare slashes. That second one also gives "urls" as a plain string
    // rather than an array, so both JSON forms are covered.
    void joiningPassesTheServersConnectionOn_data()
    {
        QTest::addColumn<Json>("config");
        QTest::addColumn<bool>("relayOnly");
        QTest::addColumn<QStringList>("servers");

        QTest::newRow("relay, two servers in order")
            << Json { { "ice_transport_policy", "relay" },
                   { "ice_servers",
                       { { { "urls", { "turns:a.example", "turn:b.example" } },
                             { "username", "u1" }, { "credential", "c1" } },
                           { { "urls", "stun:c.example" } } } } }
            << true << QStringList { "turns:a.example+turn:b.example/u1/c1", "stun:c.example//" };
        QTest::newRow("no servers, all transports") << Json::object() << false << QStringList {};
    }

    void joiningPassesTheServersConnectionOn()
    {
        QFETCH(Json, config);
        QFETCH(bool, relayOnly);
        QFETCH(QStringList, servers);

        LiveClass live;
        // Has to be scripted before enter(), since entering is what sends the join.
        live.app.server.on(QStringLiteral("POST"), kJoin, FakeReply::json(joinReply(config)));
        auto screen = live.enter();
        QVERIFY(screen->isInClass());

        const MediaRoomLog &room = live.media->log(0);
        QCOMPARE(room.url, QStringLiteral("wss://media.example/rtc"));
        QCOMPARE(room.token, QStringLiteral("tok-123"));
        QCOMPARE(room.options.relayOnly, relayOnly);
        QVERIFY(room.options.autoSubscribe);
        QStringList passed;
        // A missing username or credential is written as an empty string, so this comparison
        // treats absent and empty alike. Walking the list in order also checks that the servers
        // keep the order of the reply.
        for (const MediaIceServer &server : room.options.iceServers) {
            passed << server.urls.join(u'+') + u'/' + server.username.value_or(QString()) + u'/'
                    + server.credential.value_or(QString());
        }
        QCOMPARE(passed, servers);
        // Joining publishes nothing; the feed is read once at once.
        QCOMPARE(room.calls, QStringList { "connect" });
        QCOMPARE(live.count("GET", kFeed), 1);
    }

    void aRefusedJoinShowsTheServersWord()
    {
        LiveClass live;
        // The reply's own message must reach the member in place of the general connection text,
        // and no room may be built for a refused join.
        live.app.server.on(QStringLiteral("POST"), kJoin,
            FakeReply::json({ { "message", "This class has not started yet." } }, 403));
        auto screen = live.open();
        QTRY_VERIFY(screen->errorText().has_value());

        QCOMPARE(messageOf(*screen), QStringLiteral("This class has not started yet."));
        QVERIFY(offersTryAgain(*screen));
        QCOMPARE(live.media->roomCount(), 0);
        // Closing is the moment an owed leave would go out, so the counts below are taken after
        // the screen is destroyed.
        screen.reset();
        QCOMPARE(live.count("GET", kFeed), 0);
        QCOMPARE(live.count("POST", kLeave), 0); // nothing was joined
    }

    // The server took the join, so the member is told to have left when the screen goes.
    void anUnusableConfigGivesTheConnectionText_data()
    {
        QTest::addColumn<Json>("reply");

        // Each row spoils one thing in an otherwise good reply. The token is erased rather than
        // emptied, so the key itself is absent.
        Json noToken = joinReply();
        noToken["config"].erase("token");
        QTest::newRow("no token") << noToken;
        QTest::newRow("ws address") << joinReply({ { "server_url", "ws://media.example" } });
        QTest::newRow("http address") << joinReply({ { "server_url", "http://media.example" } });
        QTest::newRow("no host") << joinReply({ { "server_url", "wss://" } });
        // The address is at the top level here and not inside "config", so it must not be picked
        // up from there.
        QTest::newRow("no config") << Json { { "server_url", "wss://media.example" } };
    }

    void anUnusableConfigGivesTheConnectionText()
    {
        QFETCH(Json, reply);

        LiveClass live;
        live.app.server.on(QStringLiteral("POST"), kJoin, FakeReply::json(reply));
        auto screen = live.open();
        QTRY_VERIFY(screen->errorText().has_value());

        QCOMPARE(messageOf(*screen), kConnectionText);
        // No room at all was created, which shows that the config is checked before the media side
        // is touched.
        QCOMPARE(live.media->roomCount(), 0);
        screen.reset();
        // The request outlives the screen that sent it, so the count is polled rather than read
        // once.
        QTRY_COMPARE(live.count("POST", kLeave), 1);
        QCOMPARE(live.count("GET", kFeed), 0);
    }

    void aFailedConnectReleasesItsRoomAndTryAgainJoinsAnew()
    {
        MediaScript script;
        // Names in failing match the room's operations, so "connect" lets the join request succeed
        // and the room fail afterwards.
        script.failing = { QStringLiteral("connect") };
        LiveClass live(script);
        auto screen = live.open();
        QTRY_VERIFY(screen->errorText().has_value());

        QCOMPARE(messageOf(*screen), kConnectionText);
        // The failed room must be let go while the error is still on show, without waiting for the
        // screen to close.
        QTRY_VERIFY(live.media->log(0).disposed);
        QCOMPARE(live.count("POST", kLeave), 0); // owed until the next hang-up

        // This script belongs to the factory and applies to rooms made from now on. Tests that
        // need to change a room already open go through latest()->script() instead.
        live.media->script().failing.clear();
        screen->tryAgain();
        QTRY_VERIFY(screen->isInClass());
        // The first join succeeded on the server but its connect failed, so trying again first
        // pays the leave it owed and then joins: two joins and one leave, with the second class
        // still open.
        QCOMPARE(live.count("POST", kJoin), 2);
        QCOMPARE(live.count("POST", kLeave), 1);
        QVERIFY(!screen->errorText());
    }

    // The two rows close the screen at different points: after the reply, with a room waiting in
    // connect, and before the reply, when no room exists yet.
    void closingWhileJoiningLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("whileConnecting");
        QTest::newRow("while the room connects") << true;
        QTest::newRow("while the server answers") << false;
    }

    void closingWhileJoiningLeavesNothingBehind()
    {
        QFETCH(bool, whileConnecting);

        MediaScript script;
        script.held = { QStringLiteral("connect") };
        LiveClass live(script);
        // Starts true in the connecting row, so the handler replies at once. In the other row it
        // stays false and holds the reply back until the screen is gone. It is atomic because it
        // is shared with a handler that may run on another thread.
        std::atomic<bool> answer { whileConnecting };
        live.app.server.on(QStringLiteral("POST"), kJoin, [&answer](const RecordedRequest &) {
            // The wait is bounded at 1000 rounds of 5 ms, about five seconds, so a test that stops
            // early cannot hang the server for good.
            for (int i = 0; i < 1000 && !answer; ++i) {
                std::this_thread::sleep_for(5ms);
            }
            return FakeReply::json(joinReply());
        });
        auto screen = live.open();
        // Waits for the exact moment under test. One room means connect has been reached and is
        // held; one recorded join means the request has arrived but is still unanswered.
        if (whileConnecting) {
            QTRY_COMPARE(live.media->roomCount(), 1);
        } else {
            QTRY_COMPARE(live.count("POST", kJoin), 1);
        }
        // The order matters: the screen must be destroyed before the reply is released, or the
        // late reply would find it still alive.
        screen.reset();
        answer = true;

        // The join's request was answered, so one leave goes out either way.
        QTRY_COMPARE(live.count("POST", kLeave), 1);
        if (whileConnecting) {
            QTRY_VERIFY(live.media->log(0).disposed);
            QTRY_VERIFY(!live.media->latest()); // the room itself is gone too
        } else {
            // A reply that arrives after closing must not start a room that no screen would ever
            // release.
            QCOMPARE(live.media->roomCount(), 0);
        }
        QCOMPARE(live.count("GET", kFeed), 0);
    }

    void aDroppedConnectionEndsTheClassUntilTryAgain()
    {
        LiveClass live;
        auto screen = live.enter();
        // Simulates the room losing its connection after a successful join, which ends the class
        // with its own text rather than the connection error.
        live.media->latest()->drop();
        QTRY_VERIFY(screen->hasEnded());
        QCOMPARE(messageOf(*screen), kEndedText);
        QVERIFY(offersTryAgain(*screen));

        QTest::mouseClick(
            screen->findChild<QWidget *>(QStringLiteral("liveMessageAction")), Qt::LeftButton);
        QTRY_VERIFY(screen->isInClass() && !screen->hasEnded());
        QCOMPARE(live.count("POST", kJoin), 2);
        QCOMPARE(live.media->roomCount(), 2);
        QVERIFY(live.media->log(0).disposed);
        // This leave belongs to the class that dropped. The rejoined class is still open and has
        // not sent its own.
        QCOMPARE(live.count("POST", kLeave), 1);
    }

    void theClassDetailJoinsTheClass()
    {
        LiveClass live;
        live.app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/rooms/ai-hour"),
            FakeReply::json({ { "data",
                { { "slug", "ai-hour" }, { "title", "AI Office Hours" }, { "status", "live" },
                    { "is_live", true }, { "can_join", true } } } }));
        Navigator navigator;
        // The navigator is a local variable while the application's pointer to it is global, so
        // the pointer is cleared again at the end of the test.
        setAppNavigator(&navigator);
        navigator.setRoot(new RoomDetailScreen(QStringLiteral("ai-hour"), QStringLiteral("AI")));
        navigator.resize(900, 700);
        navigator.show();
        // The button appears only after the detail request has been answered, so the click has to
        // wait for it.
        QTRY_VERIFY(navigator.findChild<QuibButton *>(QStringLiteral("joinLiveClass")));
        QTest::mouseClick(
            navigator.findChild<QuibButton *>(QStringLiteral("joinLiveClass")), Qt::LeftButton);
        auto *screen = qobject_cast<LiveClassScreen *>(navigator.top());
        QVERIFY(screen);
        QCOMPARE(screen->slug(), QStringLiteral("ai-hour"));
        // The detail screen was opened with the title "AI", so this longer title can only have
        // come from the server's reply.
        QCOMPARE(screen->title(), QStringLiteral("AI Office Hours"));
        QTRY_VERIFY(screen->isInClass());
        navigator.pop();
        QTRY_COMPARE(live.count("POST", kLeave), 1);
        setAppNavigator(nullptr);
    }

    // Pressing Leave also closes the screen, which gives two occasions to tell the server. Both
    // rows must end with exactly one leave.
    void leavingTellsTheServerOnce_data()
    {
        QTest::addColumn<bool>("pressLeave");
        QTest::newRow("Leave, then the screen closes") << true;
        QTest::newRow("back") << false;
    }

    void leavingTellsTheServerOnce()
    {
        QFETCH(bool, pressLeave);

        LiveClass live;
        Navigator navigator;
        setAppNavigator(&navigator);
        // A plain page beneath the class gives the navigator something to return to; the depth of
        // 1 checked at the end is this page.
        navigator.setRoot(new QWidget);
        auto *screen
            = new LiveClassScreen(QStringLiteral("ai-hour"), QStringLiteral("AI Office Hours"), 1h);
        navigator.open(screen);
        navigator.resize(900, 700);
        navigator.show();
        QTRY_VERIFY(screen->isInClass() && screen->feed());
        // Becomes null when the screen is deleted. After the press or the pop the raw pointer may
        // dangle, so only this one is consulted from there on.
        const QPointer<LiveClassScreen> watched(screen);
        if (pressLeave) {
            QTest::mouseClick(control(*screen, LiveControlKind::leave), Qt::LeftButton);
        } else {
            navigator.pop();
        }
        QTRY_VERIFY(!watched);
        QTRY_COMPARE(live.count("POST", kLeave), 1);
        QVERIFY(live.media->log(0).disposed);
        QCOMPARE(navigator.depth(), 1);
        setAppNavigator(nullptr);
    }

    void switchesSayWhatFailed_data()
    {
        // The control kind travels as an int, which needs no metatype of its own, and is cast back
        // in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("turnOnFirst");
        QTest::addColumn<QString>("notice");

        const auto mic = int(LiveControlKind::microphone);
        const auto camera = int(LiveControlKind::camera);
        QTest::newRow("microphone on") << mic << false
                                       << "Microphone could not be turned on. Allow microphone "
                                          "access for Zelqa.";
        QTest::newRow("microphone off") << mic << true
                                        << "Microphone could not be turned on. Allow microphone "
                                           "access for Zelqa.";
        QTest::newRow("camera on")
            << camera << false << "Camera could not be turned on. Allow camera access for Zelqa.";
        QTest::newRow("camera off")
            << camera << true << "Camera could not be turned on. Allow camera access for Zelqa.";
    }

    void switchesSayWhatFailed()
    {
        QFETCH(int, kind);
        QFETCH(bool, turnOnFirst);
        QFETCH(QString, notice);

        LiveClass live;
        auto screen = live.enter();
        const auto which = LiveControlKind(kind);
        const QString device = which == LiveControlKind::microphone ? QStringLiteral("microphone")
                                                                    : QStringLiteral("camera");
        const QString offLabel = which == LiveControlKind::microphone
            ? QStringLiteral("Unmute")
            : QStringLiteral("Start video");
        const QString onLabel = which == LiveControlKind::microphone ? QStringLiteral("Mute")
                                                                     : QStringLiteral("Stop video");
        // The rows that switch a device off need one successful press first. For the microphone
        // this takes the label from "Unmute" to "Mute".
        if (turnOnFirst) {
            QTest::mouseClick(control(*screen, which), Qt::LeftButton);
            QTRY_COMPARE(labelOf(*screen, which), onLabel);
        }
        // The failure is set on the open room, after any first press, so only the next press
        // fails.
        live.media->latest()->script().failing = { device };
        QTest::mouseClick(control(*screen, which), Qt::LeftButton);
        QTRY_COMPARE(noticeOf(*screen), notice);
        QVERIFY(!screen->isBusy());
        // A failed switch must leave the label where it was. With the microphone already on, the
        // failing press still shows "Mute", because the device has not changed.
        QCOMPARE(labelOf(*screen, which), turnOnFirst ? onLabel : offLabel);
        QVERIFY(screen->isInClass());
    }

    void aSwitchKeepsTheActionsBusyUntilItEnds()
    {
        MediaScript script;
        // A held operation neither succeeds nor fails until release() is called, which keeps the
        // screen in its busy state for as long as the checks need.
        script.held = { QStringLiteral("microphone") };
        LiveClass live(script);
        auto screen = live.enter();
        QTest::mouseClick(control(*screen, LiveControlKind::microphone), Qt::LeftButton);
        QTRY_VERIFY(screen->isBusy());
        // The controls that act on the room or the hand are locked together, not just the one
        // pressed. Chat and Leave stay usable, so a stuck device cannot trap the member in the
        // class.
        for (const auto kind : { LiveControlKind::microphone, LiveControlKind::camera,
                 LiveControlKind::share, LiveControlKind::hand }) {
            QVERIFY(!control(*screen, kind)->isEnabled());
        }
        QVERIFY(control(*screen, LiveControlKind::chat)->isEnabled());
        QVERIFY(control(*screen, LiveControlKind::leave)->isEnabled());
        // Inert while busy: a second press asks nothing more of the room.
        screen->toggleCamera();
        // The two calls are the connect and the held microphone switch. A third would mean
        // toggleCamera() got past the busy check, which a disabled button alone would not prove.
        QCOMPARE(live.media->latest()->log().calls.size(), 2);

        live.media->latest()->release();
        QTRY_VERIFY(!screen->isBusy());
        QTRY_COMPARE(labelOf(*screen, LiveControlKind::microphone), QStringLiteral("Mute"));
        QVERIFY(control(*screen, LiveControlKind::hand)->isEnabled());
    }

    // The expected calls leave out the initial connect. Asking for the sources always comes first,
    // and a share follows only when one was chosen.
    void sharingTheScreen_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("calls");

        // With no sources the picker never opens, and the empty list is not reported as a failure.
        QTest::newRow("nothing to share asks nothing")
            << QString() << false << false << QString() << QStringList { "captureSources" };
        QTest::newRow("a cancelled picker changes nothing")
            << QString() << true << false << QString() << QStringList { "captureSources" };
        QTest::newRow("a chosen screen is shared")
            << "screen:1" << true << false << QString()
            << QStringList { "captureSources", "startScreenShare(screen:1)" };
        QTest::newRow("a refused share")
            << "window:9" << true << true
            << "Screen sharing could not start. Allow Zelqa to record or cast the screen and "
               "try again."
            << QStringList { "captureSources", "startScreenShare(window:9)" };
    }

    void sharingTheScreen()
    {
        QFETCH(QString, picked);
        QFETCH(bool, offered);
        QFETCH(bool, failing);
        QFETCH(QString, notice);
        QFETCH(QStringList, calls);

        MediaScript script;
        if (offered) {
            // The order here fixes the picker's rows: "screen:1" is row 0 and "window:9" is row 1,
            // which the selection below relies on.
            script.sources = { { QStringLiteral("screen:1"), QStringLiteral("Entire screen"), {} },
                { QStringLiteral("window:9"), QStringLiteral("Notes"), {} } };
        }
        if (failing) {
            script.failing = { QStringLiteral("share") };
        }
        LiveClass live(script);
        auto screen = live.enter();
        QTest::mouseClick(control(*screen, LiveControlKind::share), Qt::LeftButton);
        if (offered) {
            // Searched from the window, since the picker is not looked for among the screen's own
            // children.
            QTRY_VERIFY(screen->window()->findChild<CaptureSourcePicker *>());
            auto *picker = screen->window()->findChild<CaptureSourcePicker *>();
            // Busy while the member chooses.
            QVERIFY(screen->isBusy());
            if (picked.isEmpty()) {
                picker->reject();
            } else {
                picker->findChild<QListWidget *>(QStringLiteral("captureSources"))
                    ->setCurrentRow(picked == QStringLiteral("screen:1") ? 0 : 1);
                picker->findChild<QPushButton *>(QStringLiteral("shareSource"))->click();
            }
        }
        QTRY_VERIFY(!screen->isBusy());
        QTRY_VERIFY(!screen->window()->findChild<CaptureSourcePicker *>());
        // mid(1) drops the connect that every joined room records first.
        QTRY_COMPARE(live.media->latest()->log().calls.mid(1), calls);
        QCOMPARE(noticeOf(*screen), notice);

        // Sharing is expected only when a source was picked and the room accepted it. In the
        // refused row "window:9" is picked but failing is set, so the label must stay "Share
        // screen".
        const bool shared = !picked.isEmpty() && !failing;
        QTRY_COMPARE(labelOf(*screen, LiveControlKind::share),
            shared ? QStringLiteral("Stop sharing") : QStringLiteral("Share screen"));
        if (!picked.isEmpty()) {
            // The options are recorded when the call is made, so they are checked for the refused
            // share too. Rows without a pick never make the call and would have no options to
            // read.
            const ScreenShareOptions options = *live.media->latest()->log().shareOptions;
            QCOMPARE(options.captureSize, QSize(1920, 1080));
            QCOMPARE(options.captureFps, 15);
            QCOMPARE(options.maxFps, 15);
            QCOMPARE(options.maxBitrate, 2'500'000);
            QVERIFY(!options.captureAudio);
        }
        // With no one else showing video, the member's own share takes the stage.
        MediaVideoView *stage = screen->findChild<LiveStage *>()->videoView();
        QTRY_COMPARE(stage->track() != nullptr, shared);
        if (shared) {
            // Set only now because the first press had to succeed; the second press then reaches a
            // share that is already running.
            live.media->latest()->script().failing = { QStringLiteral("share") };
            QTest::mouseClick(control(*screen, LiveControlKind::share), Qt::LeftButton);
            QTRY_COMPARE(noticeOf(*screen),
                QStringLiteral("Screen sharing could not start. Allow Zelqa to record or cast the "
                               "screen and try again."));
        }
    }

    // Stage, tiles and bar stay the same widgets as the room changes under them.
    void theRoomViewFollowsTheRoom()
    {
        MediaScript script;
        script.remote = { person(QStringLiteral("ana"), false, true) };
        LiveClass live(script);
        auto screen = live.enter();
        auto *strip = screen->findChild<LiveParticipantStrip *>();
        MediaVideoView *stage = screen->findChild<LiveStage *>()->videoView();
        // One remote participant plus the member makes two tiles, with the remote first and the
        // member last as "You".
        QTRY_COMPARE(strip->tiles().size(), 2);
        LiveParticipantTile *ana = strip->tiles().first();
        QCOMPARE(ana->displayName(), QStringLiteral("ANA"));
        QCOMPARE(strip->tiles().last()->displayName(), QStringLiteral("You"));
        QVERIFY(strip->tiles().last()->isMuted());
        // Ana is not speaking, but hers is the only video in the room, so she takes the stage.
        QCOMPARE(stage->track()->trackId(), QStringLiteral("ana cam"));

        live.media->latest()->setRemoteParticipants({ person(QStringLiteral("ana"), false, true),
            person(QStringLiteral("bob"), true, true) });
        QTRY_COMPARE(strip->tiles().size(), 3);
        // Compares pointers, not names: Ana's tile must be kept and reused when Bob arrives, not
        // rebuilt.
        QCOMPARE(strip->tiles().first(), ana);
        QVERIFY(strip->tiles()[1]->isSpeaking());
        // Both have cameras on, but Bob is speaking, so the stage passes from Ana to him.
        QCOMPARE(stage->track()->trackId(), QStringLiteral("bob cam"));
        QCOMPARE(screen->findChild<LiveStage *>()->videoView(), stage);
    }

    // Presses chat, polls and polls again: the first opens a panel, the second swaps it and the
    // third closes it. With the read made on joining, the three presses bring the feed reads to
    // four.
    void onePanelAtATime()
    {
        LiveClass live;
        auto screen = live.enter();
        auto *panels = screen->panelStrip();
        QCOMPARE(panels->counts(), QStringLiteral("1 hands · 2 open"));

        QTest::mouseClick(control(*screen, LiveControlKind::chat), Qt::LeftButton);
        QVERIFY(panels->isVisibleTo(screen.get()));
        QCOMPARE(panels->title(), QStringLiteral("Class chat"));
        QCOMPARE(
            control(*screen, LiveControlKind::chat)->control().tone, LiveControlTone::selected);
        QTest::mouseClick(control(*screen, LiveControlKind::polls), Qt::LeftButton);
        QCOMPARE(panels->title(), QStringLiteral("Polls"));
        // Opening another panel must also return the previous button to its plain tone.
        QCOMPARE(control(*screen, LiveControlKind::chat)->control().tone, LiveControlTone::plain);
        QTest::mouseClick(control(*screen, LiveControlKind::polls), Qt::LeftButton);
        QVERIFY(!panels->isVisibleTo(screen.get()));
        // Every press reads the feed again.
        QTRY_COMPARE(live.count("GET", kFeed), 4);
    }

    void theHandAsksForTheOppositeOfTheFeed_data()
    {
        QTest::addColumn<bool>("raised");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");

        QTest::newRow("raise") << false << 200 << QString();
        QTest::newRow("lower") << true << 200 << QString();
        QTest::newRow("refused") << false << 422 << "Hands are off.";
    }

    void theHandAsksForTheOppositeOfTheFeed()
    {
        QFETCH(bool, raised);
        QFETCH(int, status);
        QFETCH(QString, notice);

        LiveClass live;
        // The feed decides both label and request. With hand_raised true the button reads "Lower"
        // and the press posts {"raised": false}.
        live.app.server.on(QStringLiteral("GET"), kFeed,
            FakeReply::json(feedReply({ { "hand_raised", raised } })));
        // The message is sent with the 200 replies as well, so the empty notice in those rows
        // shows that it is displayed only on a refusal.
        live.app.server.on(QStringLiteral("POST"), kHand,
            FakeReply::json({ { "message", "Hands are off." } }, status));
        auto screen = live.enter();
        QCOMPARE(labelOf(*screen, LiveControlKind::hand),
            raised ? QStringLiteral("Lower") : QStringLiteral("Raise"));
        QTest::mouseClick(control(*screen, LiveControlKind::hand), Qt::LeftButton);
        QTRY_VERIFY(!screen->isBusy());

        QCOMPARE(live.app.server.requests(QStringLiteral("POST"), kHand).first().json(),
            Json({ { "raised", !raised } }));
        QCOMPARE(noticeOf(*screen), notice);
        // A successful change reads the feed again, making two reads with the one on joining. A
        // refusal changes nothing on the server, so the count stays at one.
        QCOMPARE(live.count("GET", kFeed), status == 200 ? 2 : 1);
    }

    // The first read's failure is shown; later reads fail silently and keep the feed.
    void feedFailures()
    {
        LiveClass live;
        live.app.server.on(QStringLiteral("GET"), kFeed,
            FakeReply::json({ { "message", "Feed unavailable." } }, 409));
        auto screen = live.open();
        QTRY_COMPARE(noticeOf(*screen), QStringLiteral("Feed unavailable."));
        // A failed feed read does not cost the member the class; only the feed stays empty.
        QVERIFY(screen->isInClass());
        QTRY_COMPARE(screen->feedReadsUnderway(), 0);
        QVERIFY(!screen->feed());

        live.app.server.on(QStringLiteral("GET"), kFeed, FakeReply::json(feedReply()));
        screen->openPanel(LivePanelTab::people);
        QTRY_VERIFY(screen->feed());
        // Valid JSON, but an array where the feed is an object, so this read must fail while
        // parsing rather than in transport.
        live.app.server.on(QStringLiteral("GET"), kFeed, FakeReply::raw("[1]", "application/json"));
        // Wipes the earlier failure's text, so anything found in the notice at the end must have
        // come from the second failed read.
        screen->findChild<QLabel *>(QStringLiteral("noticeText"))->setText(QString());
        screen->openPanel(LivePanelTab::people);
        QTRY_COMPARE(screen->feedReadsUnderway(), 0);
        // Three is the count from the last good reply, which the failed read must not clear.
        QCOMPARE(screen->feed()->participantCount, 3);
        QCOMPARE(noticeOf(*screen), QString());
    }

    void anOlderFeedReplyDoesNotUndoANewerOne()
    {
        LiveClass live;
        std::atomic<int> reads { 0 };
        std::atomic<bool> releaseFirst { false };
        live.app.server.on(
            QStringLiteral("GET"), kFeed, [&reads, &releaseFirst](const RecordedRequest &) {
                // Each reply carries its own number as the participant count, so the count on the
                // screen tells which read it came from.
                const int read = ++reads;
                if (read == 1) {
                    // Only the first read waits, for at most about ten seconds, so the second one
                    // overtakes it.
                    for (int i = 0; i < 2000 && !releaseFirst; ++i) {
                        std::this_thread::sleep_for(5ms);
                    }
                }
                return FakeReply::json(feedReply({ { "counts", { { "participants", read } } } }));
            });
        auto screen = live.open();
        QTRY_VERIFY(screen->isInClass());
        // The first request must have arrived before the panel asks for another; otherwise the
        // panel's read could become number 1 and be the one held.
        QTRY_COMPARE(reads.load(), 1);
        screen->openPanel(LivePanelTab::people);
        QTRY_VERIFY(screen->feed());
        QCOMPARE(screen->feed()->participantCount, 2);

        releaseFirst = true;
        // Zero reads underway means the late reply has been received and dealt with, so a count
        // still at 2 shows it was discarded and not merely pending.
        QTRY_COMPARE(screen->feedReadsUnderway(), 0);
        QCOMPARE(screen->feed()->participantCount, 2);
    }

    // The build without media: the join fails as a connection that could not be made, and the
    // server is told the member left.
    void theRoomWithoutMedia()
    {
        LiveClass live(MediaScript::noMedia());
        auto screen = live.open();
        QTRY_COMPARE(screen->errorText().value_or(QString()),
            QStringLiteral("Could not connect to the live class. Check your internet connection "
                           "and try again."));
        QVERIFY(!screen->isInClass());
        screen.reset();
        QTRY_COMPARE(live.count("POST", kLeave), 1);
    }

    // A join the server may have taken owes a leave on hang-up; one it refused owes none.
    void aJoinWhoseReplyIsLostStillLeaves_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("leaves");
        QTest::newRow("reply lost") << FakeReply::dropped() << 1;
        QTest::newRow("refused") << FakeReply::json({ { "message", "The class is full." } }, 403)
                                 << 0;
    }

    void aJoinWhoseReplyIsLostStillLeaves()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, leaves);
        LiveClass live;
        live.app.server.on(QStringLiteral("POST"), kJoin, reply);
        auto screen = live.open();
        QTRY_VERIFY(screen->errorText().has_value());
        screen.reset();
        // Told at once when owed; the refused join's count stays as it is.
        QTRY_COMPARE(live.count("POST", kLeave), leaves);
    }

    void noSecretReachesTheLog()
    {
        // Created before the fixture, so that lines logged while it is set up are captured too.
        LogCapture capture;
        MediaScript script;
        // The run takes in a failed connect, a retry that works, a failed camera switch and a
        // hang-up, so the log lines of success and failure are both searched.
        script.failing = { QStringLiteral("connect") };
        LiveClass live(script);
        live.app.server.on(QStringLiteral("POST"), kJoin,
            FakeReply::json(joinReply({ { "token", "SECRET-TOKEN" },
                { "server_url", "wss://media.example/rtc?access_token=SECRET-QUERY" },
                { "ice_servers",
                    { { { "urls", "turn:t.example" }, { "username", "SECRET-USER" },
                        { "credential", "SECRET-CREDENTIAL" } } } } })));
        auto screen = live.open();
        QTRY_VERIFY(screen->errorText().has_value());
        live.media->script().failing.clear();
        screen->tryAgain();
        QTRY_VERIFY(screen->isInClass());
        live.media->latest()->script().failing = { QStringLiteral("camera") };
        screen->toggleCamera();
        QTRY_VERIFY(!noticeOf(*screen).isEmpty());
        screen.reset();
        QTRY_COMPARE(live.count("POST", kLeave), 1);

        // Without this check an empty capture would let the loop below pass without examining
        // anything.
        QVERIFY(!LogCapture::lines().isEmpty());
        for (const QString &line : LogCapture::lines()) {
            // The token, the address query, the username and the credential all contain this
            // marker, so a single search covers the four of them.
            QVERIFY2(!line.contains(u"SECRET"), qPrintable(line));
        }
    }
};

ZELQA_TEST(LiveClassScreenTest);

} // namespace live_class_screen_test

#include "live_class_screen_test.moc"
