// The teaching studio's repository against the demo platform server: a reply the server sends
// that the client cannot read, or a request the server does not answer, fails its row here.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_exception.h"
#include "data/member/studio_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace studio_contract {

/// The platform with the admin, who has a studio, signed in.
struct StudioSession
{
    DemoPlatform platform;
    // Holds the files that rows write for upload. It lives as long as the session and deletes them
    // with it.
    QTemporaryDir files;

    StudioRepository &studio() { return platform.container.read(studioRepositoryProvider); }

    /// The class titled `title`, from a fresh home.
    StudioRoom roomTitled(const QString &title)
    {
        // Each call asks the server again, so callers see the status after their last change and
        // not a copy from before it.
        const StudioHome home = runTask(studio().home());
        const auto found = std::find_if(home.rooms.cbegin(), home.rooms.cend(),
            [&](const StudioRoom &room) { return room.title == title; });
        if (found == home.rooms.cend()) {
            // QVERIFY returns without a value and so cannot be used in a function that returns a
            // room; a missing class is reported by throwing instead.
            throw std::runtime_error("no class titled " + title.toStdString());
        }
        // Returns a copy, because the list it was found in goes away with this call. If two
        // classes shared a title, the first would be returned, so each row uses a title of its
        // own.
        return *found;
    }

    /// A new class, saved with `action`.
    StudioRoom newRoom(const QString &title, const QString &action)
    {
        // The date lies three days ahead, so the class is still to come when a row schedules it.
        RoomForm form;
        form.title = title;
        form.date = QDate::currentDate().addDays(3);
        form.time = QTime(10, 0);
        // The empty first argument stands where an existing class's id would go, so this creates a
        // class. The new class is then looked up by its title.
        runTask(studio().saveRoom({}, form.body(action)));
        return roomTitled(title);
    }
};

using Row = contract_rows::Row<StudioSession>;

// Rows that change the studio make what they change themselves, so their order does not matter.
const Row kRows[] = {
    { "StudioRepository::home",
        [](StudioSession &s) {
            const StudioHome home = runTask(s.studio().home());
            QVERIFY(home.canHostRooms && home.canUploadLessons);
            QVERIFY(!home.rooms.empty() && !home.videos.empty());
            QVERIFY(!home.options.categories.empty() && !home.options.courses.empty());
            QVERIFY(!home.options.roomAccess.empty() && !home.options.videoVisibility.empty());
        } },
    { "StudioRepository::saveRoom, room, startRoom, endRoom",
        [](StudioSession &s) {
            // Takes one class through draft, scheduled, live and completed. After each step it is
            // fetched again by title, since the copies held here do not change.
            const StudioRoom draft
                = s.newRoom(QStringLiteral("Contract draft"), QStringLiteral("draft"));
            QCOMPARE(draft.status, QStringLiteral("draft"));
            // Filling the form from the server's reply shows that the date and time set in newRoom
            // come back, and lets the save below change the duration while keeping the rest.
            RoomForm form = RoomForm::fromRoom(runTask(s.studio().room(draft.id)));
            QCOMPARE(form.title, QStringLiteral("Contract draft"));
            QVERIFY(form.date && form.time);
            // The form holds the duration as text; the server must return it as the number 75.
            form.duration = QStringLiteral("75");
            QVERIFY(!runTask(s.studio().saveRoom(draft.id, form.body(QStringLiteral("schedule"))))
                         .isEmpty());
            const StudioRoom scheduled = s.roomTitled(QStringLiteral("Contract draft"));
            QCOMPARE(scheduled.status, QStringLiteral("scheduled"));
            QCOMPARE(scheduled.durationMinutes, qint64(75));
            // Starting and ending address the class by slug, while reading, saving and cancelling
            // use its id.
            runTask(s.studio().startRoom(scheduled.slug));
            QCOMPARE(s.roomTitled(QStringLiteral("Contract draft")).status, QStringLiteral("live"));
            runTask(s.studio().endRoom(scheduled.slug));
            QCOMPARE(
                s.roomTitled(QStringLiteral("Contract draft")).status, QStringLiteral("completed"));
        } },
    { "StudioRepository::cancelRoom",
        [](StudioSession &s) {
            const StudioRoom room
                = s.newRoom(QStringLiteral("Contract cancel"), QStringLiteral("schedule"));
            QVERIFY(!runTask(s.studio().cancelRoom(room.id)).isEmpty());
            // A cancelled class stays in the list with its new status. Were it removed, roomTitled
            // would throw.
            QCOMPARE(s.roomTitled(QStringLiteral("Contract cancel")).status,
                QStringLiteral("cancelled"));
        } },
    { "StudioRepository::saveRoom refused",
        [](StudioSession &s) {
            // Date and time are left unset; the row requires only that the refusal names
            // duration_minutes.
            RoomForm form;
            form.title = QStringLiteral("Too long");
            form.duration = QStringLiteral("5000");
            try {
                runTask(s.studio().saveRoom({}, form.body(QStringLiteral("draft"))));
                // Without this, a server that accepted the form would let the row pass with
                // nothing checked.
                QFAIL("the server took a class of 5000 minutes");
            } catch (const ApiException &error) {
                // An error without a status code compares as 0 and fails here.
                QCOMPARE(error.statusCode().value_or(0), 422);
                QVERIFY(!error.firstError(QStringLiteral("duration_minutes")).isEmpty());
            }
        } },
    { "StudioRepository::uploadVideo, submitLesson, video, saveVideo, setPublished",
        [](StudioSession &s) {
            // Three pieces of the server's 1 MiB.
            const QString path = s.files.filePath(QStringLiteral("contract.mp4"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The size is 2,097,162 bytes: two full pieces of 1,048,576 and a last one of 10, so a
            // short final piece is covered too. The content is filler, not a playable video.
            QVERIFY(file.write(QByteArray(2 * 1024 * 1024 + 10, 'v')) > 0);
            // Closing flushes the data, so the upload reads the full size from the path.
            file.close();
            LessonForm lesson;
            lesson.title = QStringLiteral("Contract lesson");
            int reports = 0;
            // The callback captures the counter by reference, which is sound because runTask
            // finishes the upload before the counter is read. The three pieces must give three
            // progress reports.
            QVERIFY(!runTask(s.studio().submitLesson({}, lesson, path, true, [&](double) {
                ++reports;
            })).isEmpty());
            QCOMPARE(reports, 3);

            const StudioHome home = runTask(s.studio().home());
            const auto found = std::find_if(home.videos.cbegin(), home.videos.cend(),
                [](const StudioVideo &video) { return video.title == u"Contract lesson"; });
            // Has to come before found is dereferenced. The iterator points into home, so home
            // must stay in scope for the rest of the row.
            QVERIFY(found != home.videos.cend());
            QVERIFY(found->hasFile);
            QCOMPARE(found->status, QStringLiteral("published"));
            // Starts from the stored lesson so that only the tags change, and reads it back
            // through the same conversion to compare like with like.
            LessonForm edited = LessonForm::fromVideo(runTask(s.studio().video(found->id)));
            edited.tags = QStringLiteral("contract");
            QVERIFY(!runTask(s.studio().saveVideo(found->id, edited.body({}, {}))).isEmpty());
            QCOMPARE(LessonForm::fromVideo(runTask(s.studio().video(found->id))).tags,
                QStringLiteral("contract"));
            QVERIFY(!runTask(s.studio().setPublished(found->id, false)).isEmpty());
            // Taking a lesson down returns it to draft. found still shows the old status, so the
            // lesson is fetched again.
            QCOMPARE(runTask(s.studio().video(found->id)).status, QStringLiteral("draft"));
            QVERIFY(!runTask(s.studio().setPublished(found->id, true)).isEmpty());
        } },
};

// Runs the table above as a data-driven test: Qt Test calls rows_data once to register the rows,
// then rows for each of them. All rows share one session signed in as the admin, so classes and
// lessons made by one row are still there for the next.
class StudioContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<StudioSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    void rows_data() { contract_rows::addRows(kRows); }
    // Dereferences the session, so it relies on initTestCase having created it.
    void rows() { contract_rows::runRow(kRows, *m_session); }

private:
    std::unique_ptr<StudioSession> m_session;
};

} // namespace studio_contract

using studio_contract::StudioContractTest;
ZELQA_TEST(StudioContractTest);
#include "studio_contract_test.moc"
