// The lesson video on the real media player, playing a small generated clip from the fake
// server (which answers byte ranges, as players ask when they seek).

#include "features/learning/courses/lesson_video.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/media/video_player.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace lesson_video_playback_test {

// Each wait is for a state, not for the clip's real time: a starved machine plays the 3-second
// clip as slowly as it must, and only a player that is stuck for good runs this out (the test's
// own time limit stands behind it).
constexpr int kPatienceMs = 300'000;

// 3 seconds, 16 by 12 pixels, no sound.
QByteArray makeClip()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("clip.mp4"));
    const QString script = QDir(qEnvironmentVariable("ZELQA_SOURCE_DIR"))
                               .filePath(QStringLiteral("tests/data/make_test_clip.py"));
    if (QProcess::execute(QStringLiteral("python3"), { script, out }) != 0) {
        return {};
    }
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LessonDetail lessonAt(const QString &address, qint64 resumeAt)
{
    LessonDetail lesson;
    lesson.lesson.slug = QStringLiteral("l1");
    lesson.canPlay = true;
    lesson.sources = { { QStringLiteral("Clip"), address } };
    lesson.resumeAt = resumeAt;
    return lesson;
}

class LessonVideoPlaybackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_clip = makeClip();
        QVERIFY2(m_clip.mid(4, 4) == "ftyp", "the test clip was not made");
    }

    void resumesThenPlaysToTheEnd()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/clips/lesson.mp4"),
            FakeReply::raw(m_clip, "video/mp4"));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/learning/videos/l1/progress"),
            FakeReply::json(Json::object()));
        int ends = 0;
        LessonVideo video(
            lessonAt(app.server.url(QStringLiteral("/clips/lesson.mp4")), 1), [&ends] { ++ends; });
        video.resize(480, 480);
        video.show();

        QTRY_COMPARE_WITH_TIMEOUT(video.shown(), LessonVideo::Shown::ready, kPatienceMs);
        const VideoPlayer &player = *video.player();
        QTRY_VERIFY_WITH_TIMEOUT(player.value().positionMs >= 1000, kPatienceMs);
        QVERIFY(!player.value().playing);
        QCOMPARE(player.value().durationMs, 3000);
        QTRY_COMPARE(video.findChild<QLabel *>(QStringLiteral("videoTime"))->text(),
            QStringLiteral("00:01 / 00:03"));

        video.findChild<QToolButton *>(QStringLiteral("videoPlayPause"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(ends, 1, kPatienceMs);
        // Read after playing, not while paused: the back end drops a frame that the UI thread
        // takes more than 300 ms to accept, and paused there is no next one.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(player.value().aspectRatio - 4.0 / 3.0) < 0.01, kPatienceMs);
        const auto beacons = [&] {
            return app.server.requests(
                QStringLiteral("POST"), QStringLiteral("/learning/videos/l1/progress"));
        };
        QTRY_COMPARE_WITH_TIMEOUT(beacons().size(), 2, kPatienceMs);
        QStringList events;
        for (const RecordedRequest &beacon : beacons()) {
            const Json body = beacon.json();
            events << QString::fromStdString(body["event"].get<std::string>());
            QCOMPARE(body["duration"].get<int>(), 3);
            if (events.last() == u"ended") {
                QVERIFY(body["position"].get<int>() >= 2);
            }
        }
        events.sort();
        QCOMPARE(events, (QStringList { "ended", "start" }));
        QCOMPARE(ends, 1);
    }

    void aMissingVideoOffersTheBrowser()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/clips/gone.mp4"),
            FakeReply::text(QStringLiteral("Not found"), 404));
        LessonVideo video(lessonAt(app.server.url(QStringLiteral("/clips/gone.mp4")), 0), [] {});
        video.show();
        QTRY_COMPARE_WITH_TIMEOUT(video.shown(), LessonVideo::Shown::failed, kPatienceMs);
        QVERIFY(video.findChild<QAbstractButton *>(QStringLiteral("watchInBrowser"))->isVisible());
    }

private:
    QByteArray m_clip;
};

} // namespace lesson_video_playback_test

using lesson_video_playback_test::LessonVideoPlaybackTest;
ZELQA_TEST(LessonVideoPlaybackTest);
#include "lesson_video_playback_test.moc"
