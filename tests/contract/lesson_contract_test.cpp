// The lesson actions of the learning repository against the demo platform server, and the
// videos it serves for lessons and recordings played by the real player.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_client.h"
#include "core/api_exception.h"
#include "data/member/learning_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"
#include "widgets/media/multimedia_video_player.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace lesson_contract {

// A lesson of a course the demo member is enrolled in, so it plays.
const QString kLesson = QStringLiteral("first-model");

// Runs a task that is expected to fail and returns its error for the caller to inspect. Only
// ApiException is caught, so another exception passes through, and a call that succeeds throws as
// well; a missing refusal can't go unnoticed.
template <typename T> ApiException refusal(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const ApiException &error) {
        return error;
    }
    throw std::runtime_error("the call succeeded where an error reply was expected");
}

} // namespace lesson_contract

using namespace lesson_contract;

// Signs in once as the demo member, and every slot then works on that platform. Those that write
// use the same lesson, so completion() and progressBeacons() both end by marking it not completed.
class LessonContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_platform = std::make_unique<DemoPlatform>();
            m_platform->signIn(kDemoMember);
        });
    }

    void cleanupTestCase() { m_platform.reset(); }

    void commentAndReply()
    {
        LearningRepository &learning = repo();
        const LessonComment posted
            = runTask(learning.comment(kLesson, QStringLiteral("  Which dataset do we use?  ")));
        // The text was sent with spaces around it and must come back trimmed.
        QCOMPARE(posted.body, QStringLiteral("Which dataset do we use?"));
        QVERIFY(posted.canDelete);
        // The third argument is the id of the comment being answered, which makes this a reply.
        const LessonComment reply
            = runTask(learning.comment(kLesson, QStringLiteral("The survey one."), posted.id));
        // Kept in a local because the iterator found below points into it.
        const auto comments = runTask(learning.lesson(kLesson)).comments;
        const auto shown = std::find_if(comments.begin(), comments.end(),
            [&](const LessonComment &c) { return c.id == posted.id; });
        QVERIFY(shown != comments.end());
        // The comment was posted in this slot, so its only reply is the one just sent. It's listed
        // under its parent.
        QCOMPARE(shown->replies.size(), 1u);
        QCOMPARE(shown->replies.front().id, reply.id);

        const ApiException blank = refusal(learning.comment(kLesson, QStringLiteral("   ")));
        // Spaces alone count as no text: the server refuses them with 422 and names the field
        // "body".
        QCOMPARE(blank.statusCode(), 422);
        QVERIFY(!blank.firstError(QStringLiteral("body")).isEmpty());
    }

    void completion()
    {
        LearningRepository &learning = repo();
        // True comes first, so the second pass really changes something and the lesson is left not
        // completed.
        for (const bool completed : { true, false }) {
            runTask(learning.setCompleted(kLesson, completed));
            const LessonDetail lesson = runTask(learning.lesson(kLesson));
            QVERIFY(lesson.lesson.progress);
            QCOMPARE(lesson.lesson.progress->completed, completed);
        }
    }

    // A pause is where the lesson picks up again; the end completes it.
    void progressBeacons()
    {
        LearningRepository &learning = repo();
        runTask(learning.reportProgress(kLesson, 48, QStringLiteral("start"), 0, 0));
        runTask(learning.reportProgress(kLesson, 48, QStringLiteral("pause"), 21, 700));
        // The pause was sent at position 21, so the lesson must resume at 21.
        QCOMPARE(runTask(learning.lesson(kLesson)).resumeAt, 21);
        // This beacon passes 0 where the others pass 48, and must be accepted all the same.
        runTask(learning.reportProgress(kLesson, 0, QStringLiteral("tick"), 30, 15));
        runTask(learning.reportProgress(kLesson, 48, QStringLiteral("ended"), 48, 18));
        const LessonDetail done = runTask(learning.lesson(kLesson));
        // The "ended" beacon alone completes the lesson; setCompleted() is called only afterwards,
        // to undo it.
        QVERIFY(done.lesson.progress && done.lesson.progress->completed);
        runTask(learning.setCompleted(kLesson, false));
    }

    // Every source of a playable lesson and every recording plays, and seeks.
    void videosPlay()
    {
        LearningRepository &learning = repo();
        QStringList addresses;
        for (const VideoSource &source : runTask(learning.lesson(kLesson)).sources) {
            addresses << source.url;
        }
        for (const RoomCard &room : runTask(learning.rooms(QStringLiteral("completed")))) {
            for (const RoomRecording &recording : runTask(learning.room(room.slug)).recordings) {
                addresses << recording.streamUrl;
            }
        }
        // Without this the loop below would pass with nothing to play.
        QVERIFY(addresses.size() >= 3);
        for (const QString &address : addresses) {
            // Braces are needed: with round brackets this line would declare a function instead of
            // a player.
            MultimediaVideoPlayer player { QUrl(address) };
            runTask(player.initialize());
            // The video must be longer than the 20 seconds that the seek below jumps to.
            QVERIFY2(player.value().durationMs > 20'000, qPrintable(address));
            player.seekTo(20'000);
            // The seek isn't awaited, so the position is polled while events keep running. The
            // last 20'000 is the time limit in milliseconds, not a position.
            QTRY_VERIFY2_WITH_TIMEOUT(
                player.value().positionMs >= 20'000, qPrintable(address), 20'000);
        }
    }

private:
    LearningRepository &repo() { return m_platform->container.read(learningRepositoryProvider); }

    std::unique_ptr<DemoPlatform> m_platform;
};

ZELQA_TEST(LessonContractTest);
#include "lesson_contract_test.moc"
