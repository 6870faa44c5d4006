/*
 * Runs LessonVideo on scripted players, with a clock moved by hand and a ticker fired by hand, so
 * that no real media or waiting for playback is involved. Rig installs the player factory and its
 * settings first, because building the view already creates a player. A test then changes the
 * player's value or presses a control, and the view answers with beacons, calls on the player or a
 * new state, which the test compares with its row. Positions and lengths are milliseconds in the
 * player, but whole seconds in beacons and in resumeAt.
 */
#include "features/learning/courses/lesson_video.h"
#include "features/learning/scripted_video_player.h"
#include "support/link_recorder.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace lesson_video_test {

using Beacon = LessonVideo::Beacon;

// A playable lesson. The first source is the one loaded at the start, and resumeAt is in seconds.
LessonDetail lessonWith(std::vector<VideoSource> sources, qint64 resumeAt = 0)
{
    LessonDetail lesson;
    lesson.lesson.slug = QStringLiteral("l1");
    lesson.canPlay = true;
    lesson.sources = std::move(sources);
    lesson.resumeAt = resumeAt;
    return lesson;
}

const VideoSource kHd { QStringLiteral("720p"), QStringLiteral("https://cdn.example/l1-720.mp4") };
const VideoSource kSd { QStringLiteral("360p"), QStringLiteral("https://cdn.example/l1-360.mp4") };

/// A lesson video on scripted players, an injected clock and a ticker the test fires.
struct Rig
{
    // The order of these members matters. The video is declared last and so destroyed first, while
    // the app, the beacon list and tick still exist: closing a playing video sends one more
    // beacon, and dropping its ticker writes to tick.
    TestApp app;
    ScriptedPlayerFactory &players = ScriptedPlayerFactory::install(app.container);
    qint64 clock = 1'000'000;
    // Empty while no ticker is running.
    std::function<void()> tick;
    // Counts the tickers ever started, not those still running.
    int tickers = 0;
    int ends = 0;
    QList<Beacon> beacons;
    std::unique_ptr<LessonVideo> video;

    // A duration of 0 plays the part of a length the player does not know yet. The callbacks below
    // capture this, so a Rig must stay where it was built.
    explicit Rig(LessonDetail lesson, qint64 durationMs = 60'000)
    {
        players.prepare = [durationMs](ScriptedVideoPlayer &p) { p.loadedDurationMs = durationMs; };
        LessonVideo::Driver driver;
        driver.now = [this] { return clock; };
        // The returned object stands for the running ticker: destroying it empties tick. It
        // empties whatever tick holds at that moment, so this relies on one ticker at a time.
        driver.repeat = [this](std::function<void()> fire) {
            tick = std::move(fire);
            ++tickers;
            auto handle = std::make_unique<QObject>();
            QObject::connect(handle.get(), &QObject::destroyed, [this] { tick = nullptr; });
            return handle;
        };
        driver.send = [this](const Beacon &beacon) { beacons << beacon; };
        video = std::make_unique<LessonVideo>(
            std::move(lesson), [this] { ++ends; }, driver);
    }

    // The newest player. Ask again after a change of quality, since the earlier player is released
    // then.
    [[nodiscard]] ScriptedVideoPlayer &player() const { return *players.last(); }

    // The clock moves even while paused, the position only while playing and never past the
    // length. With an unknown length, three seconds of play give min(0 + 3000, 0), so the position
    // stays 0 while the clock has moved on by 3 s.
    void moveBy(qint64 ms)
    {
        clock += ms;
        VideoPlayerValue value = player().value();
        if (value.playing) {
            value.positionMs = std::min(value.positionMs + ms, value.durationMs);
            player().set(value);
        }
    }

    // One step of a row's script.
    void run(const QString &step)
    {
        const QStringList words = step.split(u' ');
        const QString &verb = words.front();
        if (verb == u"play") {
            player().play();
        } else if (verb == u"pause") {
            player().pause();
        } else if (verb == u"wait") {
            // Fractions are allowed, so a row can show that beacons drop the part second: 10.6 s
            // is sent as 10.
            moveBy(qint64(words.at(1).toDouble() * 1000));
        } else if (verb == u"tick") {
            // Needs a running ticker, also in the row that ticks while paused. That row therefore
            // shows the view itself staying silent, not a stopped ticker.
            QVERIFY(tick);
            tick();
        } else if (verb == u"end" || verb == u"reportEnd") {
            // Stops within the last second; or the player says the media ended, its
            // position already back at the start.
            VideoPlayerValue value = player().value();
            value.playing = false;
            // For "end" in a 60 s video this is 59,600 ms, which the beacon gives as 59.
            value.positionMs = verb == u"end" ? value.durationMs - 400 : 0;
            value.ended = verb == u"reportEnd";
            player().set(value);
        } else if (verb == u"restart") {
            // Moves the position only; a replay needs its own "play" step.
            player().seekTo(0);
        } else if (verb == u"quality") {
            video->chooseSource(kSd);
        } else if (verb == u"report") {
            // Hands the player the value it already has, so the view hears from it although
            // nothing changed.
            player().set(player().value());
        } else if (verb == u"close") {
            video.reset();
        } else {
            // Fails the test but leaves just this function, so the caller's loop still goes on to
            // the remaining steps.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
};

// Leaves out the length when it is below one second, so an unknown length reads "pause at 0
// watched 3".
QString describe(const Beacon &b)
{
    QString text
        = QStringLiteral("%1 at %2 watched %3").arg(b.event).arg(b.position).arg(b.watched);
    return b.duration >= 1 ? text + QStringLiteral(" of %1").arg(b.duration) : text;
}

class LessonVideoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each script is a list of steps parted by "; ". In the expected texts, watched is the clock
    // time since the previous beacon, in whole seconds and at most 60; it is not the distance
    // between the two positions.
    void beacons_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("ends");

        const auto steps = [](const char *script) {
            return QString::fromLatin1(script).split(QStringLiteral("; "));
        };
        QTest::newRow("play, pause after 10 s")
            << qint64(60'000) << steps("play; wait 10.6; pause")
            << QStringList { "start at 0 watched 0 of 60", "pause at 10 watched 10 of 60" } << 0;
        // The 90 s spent paused count as time since the pause beacon and are cut to 60. Playing
        // again is reported as a seek, not as a second start.
        QTest::newRow("resuming after a pause over a minute reports 60")
            << qint64(60'000) << steps("play; wait 5; pause; wait 90; play")
            << QStringList { "start at 0 watched 0 of 60", "pause at 5 watched 5 of 60",
                   "seek at 5 watched 60 of 60" }
            << 0;
        QTest::newRow("ticks every interval while playing")
            << qint64(60'000) << steps("play; wait 15; tick; wait 15; tick; wait 10; pause")
            << QStringList { "start at 0 watched 0 of 60", "tick at 15 watched 15 of 60",
                   "tick at 30 watched 15 of 60", "pause at 40 watched 10 of 60" }
            << 0;
        QTest::newRow("no tick while paused")
            << qint64(60'000) << steps("play; wait 5; pause; wait 15; tick")
            << QStringList { "start at 0 watched 0 of 60", "pause at 5 watched 5 of 60" } << 0;
        // The cap applies to watched alone: the position still says 75.
        QTest::newRow("watched is held to a minute")
            << qint64(600'000) << steps("play; wait 75; pause")
            << QStringList { "start at 0 watched 0 of 600", "pause at 75 watched 60 of 600" } << 0;
        // Watched starts afresh after each beacon, so the second ending reports 10, not 30. The
        // ended beacon goes out both times, but the completion callback runs once.
        QTest::newRow("the end sends ended and completes once, also after a replay")
            << qint64(60'000) << steps("play; wait 20; end; restart; play; wait 10; end")
            << QStringList { "start at 0 watched 0 of 60", "ended at 59 watched 20 of 60",
                   "seek at 0 watched 0 of 60", "ended at 59 watched 10 of 60" }
            << 1;
        // The beacon repeats the position the player gives, here 0, and does not put the length in
        // its place.
        QTest::newRow("the player's own end of media")
            << qint64(60'000) << steps("play; wait 3; reportEnd")
            << QStringList { "start at 0 watched 0 of 60", "ended at 0 watched 3 of 60" } << 1;
        QTest::newRow("a length still unknown: no duration, never at the end")
            << qint64(0) << steps("play; wait 3; pause")
            << QStringList { "start at 0 watched 0", "pause at 0 watched 3" } << 0;
        // Without a length the ended flag does not complete the lesson; the stop is treated like
        // any other pause.
        QTest::newRow("a length still unknown: the player's end of media is a pause")
            << qint64(0) << steps("play; wait 3; reportEnd")
            << QStringList { "start at 0 watched 0", "pause at 0 watched 3" } << 0;
        QTest::newRow("closing while playing sends one pause")
            << qint64(60'000) << steps("play; wait 4; close")
            << QStringList { "start at 0 watched 0 of 60", "pause at 4 watched 4 of 60" } << 0;
        // The pause was reported when it happened, so closing has nothing left to say.
        QTest::newRow("closing while paused sends nothing")
            << qint64(60'000) << steps("play; wait 4; pause; close")
            << QStringList { "start at 0 watched 0 of 60", "pause at 4 watched 4 of 60" } << 0;
        // The new source starts paused while the view still counts it as playing.
        QTest::newRow("quality change, then the new player reports")
            << qint64(60'000) << steps("play; wait 5; quality; report; play")
            << QStringList { "start at 0 watched 0 of 60", "pause at 5 watched 5 of 60",
                   "seek at 5 watched 0 of 60" }
            << 0;
        // The new player begins at 5 s and plays before the view has seen it paused, so there is
        // no pause or seek beacon. The next tick covers both players: position 5 + 15 = 20, and 20
        // s watched since the start.
        QTest::newRow("quality change, then play before any report")
            << qint64(60'000) << steps("play; wait 5; quality; play; wait 15; tick")
            << QStringList { "start at 0 watched 0 of 60", "tick at 20 watched 20 of 60" } << 0;
    }

    void beacons()
    {
        QFETCH(qint64, duration);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(int, ends);

        Rig rig(lessonWith({ kHd, kSd }), duration);
        // The scripted player loads at once, so the view is ready without any waiting.
        QCOMPARE(rig.video->shown(), LessonVideo::Shown::ready);
        for (const QString &step : steps) {
            rig.run(step);
        }
        QStringList sent;
        for (const Beacon &beacon : rig.beacons) {
            sent << describe(beacon);
        }
        QCOMPARE(sent, expected);
        QCOMPARE(rig.ends, ends);
        // One ticker has to last through pauses, replays and changes of quality.
        QVERIFY(rig.tickers <= 1);
    }

    // Hours appear from 3,600 s on and are not padded, while minutes and seconds have two digits:
    // 3,725 is 1 hour, 2 minutes and 5 seconds, so "1:02:05". A negative time shows as zero.
    void timeText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");

        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("65 s") << qint64(65) << "01:05";
        QTest::newRow("95 s") << qint64(95) << "01:35";
        QTest::newRow("just under an hour") << qint64(3599) << "59:59";
        QTest::newRow("an hour") << qint64(3600) << "1:00:00";
        QTest::newRow("3,725 s") << qint64(3725) << "1:02:05";
        QTest::newRow("ten hours") << qint64(36'000) << "10:00:00";
        QTest::newRow("negative") << qint64(-3) << "00:00";
    }

    void timeText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatLessonTime(seconds), text);
    }

    // A resume point of 0 must cause no seek at all, not a seek to 0.
    void startsAtTheServersSecond_data()
    {
        QTest::addColumn<qint64>("resumeAt");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("time");

        QTest::newRow("from the start, no seek") << qint64(0) << QStringList {} << "00:00 / 01:00";
        QTest::newRow("from 95 s") << qint64(95) << QStringList { "seek 95000" } << "01:35 / 10:00";
    }

    void startsAtTheServersSecond()
    {
        QFETCH(qint64, resumeAt);
        QFETCH(QStringList, calls);
        QFETCH(QString, time);

        // Resuming at 95 s needs a video longer than the usual minute, so that row gets ten.
        Rig rig(lessonWith({ kHd }, resumeAt), resumeAt ? 600'000 : 60'000);
        QCOMPARE(rig.player().calls, calls);
        QCOMPARE(rig.video->findChild<QLabel *>(QStringLiteral("videoTime"))->text(), time);
        // Resuming neither starts playback nor counts as watching: the first beacon waits for
        // play.
        QVERIFY(!rig.player().value().playing);
        QVERIFY(rig.beacons.isEmpty());
    }

    // The menu lists the sources, marks the one playing by its address, and loads another at
    // the current whole second without starting it.
    void qualityMenu()
    {
        Rig rig(lessonWith({ kHd, kSd }));
        // Reads the menu afresh on each call, because its entries and mark change during the test.
        // The checked entry gets a star.
        const auto checked = [&] {
            QStringList labels;
            for (QAction *action : rig.video->qualityButton()->menu()->actions()) {
                labels << (action->isChecked() ? u'*' + action->text() : action->text());
            }
            return labels;
        };
        // The view is never shown here, so isVisible() would be false whatever the button's own
        // state.
        QVERIFY(rig.video->qualityButton()->isVisibleTo(rig.video.get()));
        QCOMPARE(checked(), (QStringList { "*720p", "360p" }));

        rig.run(QStringLiteral("play"));
        rig.run(QStringLiteral("wait 7.9"));
        rig.video->qualityButton()->menu()->actions().at(1)->trigger();
        // Waits for the second player, which may be made only once the event loop runs.
        QTRY_COMPARE(rig.players.made.size(), 2);
        QVERIFY(!rig.players.made.front()); // the first player is released
        QCOMPARE(rig.player().source(), QUrl(kSd.url));
        // 7.9 s is cut to 7 s before the seek. The list holds no "play", which shows that the new
        // player is left paused.
        QCOMPARE(rig.player().calls, QStringList { "seek 7000" });
        QCOMPARE(checked(), (QStringList { "720p", "*360p" }));

        // The quality already playing loads again at the current position.
        rig.run(QStringLiteral("play"));
        rig.run(QStringLiteral("wait 3"));
        rig.video->qualityButton()->menu()->actions().at(1)->trigger();
        QTRY_COMPARE(rig.players.made.size(), 3);
        QCOMPARE(rig.player().source(), QUrl(kSd.url));
        // Resumed at 7 s and played for 3 s, hence 10,000 ms. Picking the quality already in use
        // still makes a new player.
        QCOMPARE(rig.player().calls, QStringList { "seek 10000" });
        QCOMPARE(checked(), (QStringList { "720p", "*360p" }));

        // A reloaded lesson brings its sources to the menu; the player stays.
        LessonDetail reloaded = lessonWith({ kHd, kSd,
            { QStringLiteral("1080p"), QStringLiteral("https://cdn.example/l1-1080.mp4") } });
        // The source in use is still in the new list, so its mark is kept and no fourth player is
        // made.
        rig.video->setLesson(reloaded);
        QCOMPARE(checked(), (QStringList { "720p", "*360p", "1080p" }));
        QCOMPARE(rig.players.made.size(), 3);
    }

    void oneSourceHasNoQualityMenu()
    {
        Rig rig(lessonWith({ kHd }));
        // The accessor gives null for a single source, although the button widget itself still
        // exists, hidden.
        QVERIFY(!rig.video->qualityButton());
        QVERIFY(!rig.video->findChild<QToolButton *>(QStringLiteral("videoQuality"))
                     ->isVisibleTo(rig.video.get()));
    }

    void controlsDriveThePlayer()
    {
        Rig rig(lessonWith({ kHd }), 60'000);
        const auto press = [&](const char *name) {
            rig.video->findChild<QToolButton *>(QLatin1String(name))->click();
        };
        press("videoPlayPause");
        QVERIFY(rig.player().value().playing);
        press("videoBack"); // held at the start
        press("videoForward");
        press("videoForward");
        rig.run(QStringLiteral("wait 35"));
        press("videoForward"); // held at the end
        press("videoPlayPause");
        // Each jump is 10 s, held to the length of the video. Back from 0 stays at 0, two jumps
        // forward reach 20 s, 35 s of play lead to 55 s, and the last jump stops at 60 s instead
        // of 65.
        QCOMPARE(rig.player().calls,
            (QStringList { "play", "seek 0", "seek 10000", "seek 20000", "seek 60000", "pause" }));
    }

    // Only absolute web addresses reach a player; the rest fail at once. A source that does
    // not load fails too, with the way out to the browser.
    void failedLoads_data()
    {
        QTest::addColumn<QString>("address");
        // What the player would do if asked. The refused addresses have true here, so their
        // failure must come from the address check and not from a failed load.
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("reachesPlayer");

        QTest::newRow("web address that fails") << "https://cdn.example/l1.mp4" << false << true;
        QTest::newRow("empty") << "" << true << false;
        QTest::newRow("relative") << "/media/l1.mp4" << true << false;
        QTest::newRow("file") << "file:///etc/passwd" << true << false;
        QTest::newRow("stream") << "rtsp://cam.example/l1" << true << false;
        QTest::newRow("data") << "data:video/mp4;base64,AAAA" << true << false;
    }

    void failedLoads()
    {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        QFETCH(bool, reachesPlayer);

        LinkRecorder browser;
        TestApp app;
        ScriptedPlayerFactory &players = ScriptedPlayerFactory::install(app.container);
        players.prepare = [loads](ScriptedVideoPlayer &p) {
            p.load = loads ? ScriptedVideoPlayer::Load::succeed : ScriptedVideoPlayer::Load::fail;
        };
        LessonVideo video(lessonWith({ { QStringLiteral("HD"), address } }), {});
        // Needed for the isVisible() check below, which is false for a child of a window that is
        // not shown.
        video.show();
        QCOMPARE(video.shown(), LessonVideo::Shown::failed);
        QCOMPARE(players.made.size(), reachesPlayer ? 1 : 0);
        auto *watch = video.findChild<QAbstractButton *>(QStringLiteral("watchInBrowser"));
        // The way out is offered just when the address was fit for a player; a refused address is
        // not offered to the browser either.
        QCOMPARE(watch->isVisible(), reachesPlayer);
        if (reachesPlayer) {
            watch->click();
            QCOMPARE(browser.opened, QList<QUrl> { QUrl(address) });
        }
    }

    // A player still loading when the view closes is released; its late end changes nothing.
    void closingWhileLoading()
    {
        TestApp app;
        ScriptedPlayerFactory &players = ScriptedPlayerFactory::install(app.container);
        players.prepare = [](ScriptedVideoPlayer &p) { p.load = ScriptedVideoPlayer::Load::wait; };
        auto video = std::make_unique<LessonVideo>(lessonWith({ kHd }, 30), [] {});
        QCOMPARE(video->shown(), LessonVideo::Shown::loading);
        // Turns null when the player is deleted. It is checked right after the reset with no event
        // loop in between, so a deletion put off until later would fail here.
        QPointer<ScriptedVideoPlayer> player = players.last();
        video.reset();
        QVERIFY(!player);
    }
};

} // namespace lesson_video_test

using lesson_video_test::LessonVideoTest;
ZELQA_TEST(LessonVideoTest);
#include "lesson_video_test.moc"
