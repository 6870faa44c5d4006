/*
 * Tests the screen that plays a recording, using a scripted player instead of a real one. A test
 * installs the player factory, may set through prepare how a new player loads (fail, wait or
 * report an aspect ratio), and then builds the screen. That order matters, because the player is
 * made while the screen is constructed. The checks read the screen's state, its video surface and
 * the calls the player received.
 */
#include "features/learning/rooms/recording_player_screen.h"
#include "features/learning/scripted_video_player.h"
#include "support/link_recorder.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/media/video_surface.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace recording_player_test {

RoomRecording recording(const QString &address)
{
    RoomRecording value;
    value.title = QStringLiteral("Session 1");
    value.streamUrl = address;
    return value;
}

class RecordingPlayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A web address that fails offers the browser; any other address has nowhere to go.
    void whenItCannotPlay_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("offersBrowser");

        // The flag also tells whether a player is made at all: one for the web address, none for
        // the other three rows.
        QTest::newRow("web address") << "https://cdn.example/rec-1.mp4" << true;
        QTest::newRow("no address") << "" << false;
        QTest::newRow("relative") << "/recordings/rec-1.mp4" << false;
        QTest::newRow("file") << "file:///home/me/rec.mp4" << false;
    }

    void whenItCannotPlay()
    {
        QFETCH(QString, address);
        QFETCH(bool, offersBrowser);

        LinkRecorder browser;
        TestApp app;
        ScriptedPlayerFactory &players = ScriptedPlayerFactory::install(app.container);
        players.prepare = [](ScriptedVideoPlayer &p) { p.load = ScriptedVideoPlayer::Load::fail; };
        RecordingPlayerScreen screen(recording(address), QStringLiteral("Live Coding"));
        screen.show();
        QCOMPARE(screen.shown(), RecordingPlayerScreen::Shown::failed);
        QCOMPARE(players.made.size(), offersBrowser ? 1 : 0);
        auto *open = screen.findChild<QAbstractButton *>(QStringLiteral("openRecording"));
        auto *note = screen.findChild<QLabel *>(QStringLiteral("recordingUnavailable"));
        // Exactly one of the two exists, the button or the note, and the button must hand the
        // address to the browser unchanged.
        QCOMPARE(open != nullptr, offersBrowser);
        QCOMPARE(note != nullptr, !offersBrowser);
        if (open) {
            open->click();
            QCOMPARE(browser.opened, QList<QUrl> { QUrl(address) });
        } else {
            QCOMPARE(note->text(), QStringLiteral("This recording is not available."));
        }
    }

    void videoAtItsAspectRatio_data()
    {
        QTest::addColumn<double>("reported");
        QTest::addColumn<double>("shown");

        // A ratio of 0 stands for none reported; the picture then takes 16:9, about 1.78.
        QTest::newRow("none reported: 16:9") << 0.0 << 16.0 / 9.0;
        QTest::newRow("4:3") << 4.0 / 3.0 << 4.0 / 3.0;
    }

    void videoAtItsAspectRatio()
    {
        QFETCH(double, reported);
        QFETCH(double, shown);

        TestApp app;
        ScriptedPlayerFactory &players = ScriptedPlayerFactory::install(app.container);
        players.prepare = [reported](ScriptedVideoPlayer &p) { p.loadedAspectRatio = reported; };
        RecordingPlayerScreen screen(recording(QStringLiteral("https://cdn.example/rec-1.mp4")),
            QStringLiteral("Live Coding"));
        screen.resize(1200, 800);
        screen.show();
        QTRY_COMPARE(screen.shown(), RecordingPlayerScreen::Shown::ready);
        // The state can be ready before the layout has sized the surface. The minimum height also
        // keeps rounding small: at 100 pixels, one pixel of width shifts the ratio by 0.01, within
        // the 0.02 allowed below.
        QTRY_VERIFY(screen.surface()->videoRect().height() > 100);
        const QRect area = screen.surface()->videoRect();
        QVERIFY(qAbs(double(area.width()) / area.height() - shown) < 0.02);
        // A picture larger than the surface could have the right ratio too, so both sides must
        // fit.
        QVERIFY(area.width() <= screen.surface()->width()
            && area.height() <= screen.surface()->height());
    }

    // Clicks play and pause; the play mark follows, also when playback ends by itself.
    void clicksPlayAndPause()
    {
        TestApp app;
        ScriptedPlayerFactory &players = ScriptedPlayerFactory::install(app.container);
        RecordingPlayerScreen screen(recording(QStringLiteral("https://cdn.example/rec-1.mp4")),
            QStringLiteral("Live Coding"));
        screen.resize(900, 700);
        screen.show();
        QTRY_COMPARE(screen.shown(), RecordingPlayerScreen::Shown::ready);
        ScriptedVideoPlayer &player = *players.last();
        VideoSurface &surface = *screen.surface();
        QVERIFY(!player.value().playing);
        QVERIFY(surface.showsPlayMark());
        QTest::mouseClick(&surface, Qt::LeftButton, {}, surface.videoRect().center());
        QVERIFY(player.value().playing);
        QVERIFY(!surface.showsPlayMark());
        QTest::mouseClick(&surface, Qt::LeftButton, {}, surface.videoRect().center());
        // An exact match, so loading must not have started playback by itself. It comes before the
        // direct play() below, which is not caused by a click.
        QCOMPARE(player.calls, (QStringList { "play", "pause" }));
        player.play();
        // Imitates the end of playback by changing a copy of the player's value and setting it. No
        // click is involved, so the mark returns only if the surface follows the player.
        VideoPlayerValue end = player.value();
        end.playing = false;
        end.ended = true;
        player.set(end);
        QVERIFY(surface.showsPlayMark());
    }

    void closingWhileLoadingReleasesThePlayer()
    {
        TestApp app;
        ScriptedPlayerFactory &players = ScriptedPlayerFactory::install(app.container);
        // The load stays pending, which keeps the screen in its loading state.
        players.prepare = [](ScriptedVideoPlayer &p) { p.load = ScriptedVideoPlayer::Load::wait; };
        auto screen = std::make_unique<RecordingPlayerScreen>(
            recording(QStringLiteral("https://cdn.example/rec-1.mp4")),
            QStringLiteral("Live Coding"));
        QCOMPARE(screen->shown(), RecordingPlayerScreen::Shown::loading);
        // QPointer turns null when its object is deleted, so it shows whether destroying the
        // screen in the middle of a load destroys the player too.
        QPointer<ScriptedVideoPlayer> player = players.last();
        QVERIFY(player);
        screen.reset();
        QVERIFY(!player);
    }
};

} // namespace recording_player_test

using recording_player_test::RecordingPlayerTest;
ZELQA_TEST(RecordingPlayerTest);
#include "recording_player_test.moc"
