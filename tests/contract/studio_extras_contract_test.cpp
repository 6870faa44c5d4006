// The class extras' repository against the demo platform server: every call the extras page
// makes, and that each reply reads.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_exception.h"
#include "data/member/studio_extras_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace studio_extras_contract {

/// The platform with the admin signed in; the seeded past class has sessions and recordings
/// and is for invited members only.
struct ExtrasSession
{
    // Declared first, so it is destroyed last, after the temporary files below are gone.
    DemoPlatform platform;
    QTemporaryDir files;
    // Stays 0 until `initTestCase` finds a completed class. The rows pass it to the class calls,
    // so they depend on that set-up.
    qint64 pastClass = 0;

    StudioExtrasRepository &extras()
    {
        return platform.container.read(studioExtrasRepositoryProvider);
    }
    // Runs the extras request again. A row calls it after a change to see the new state and keeps
    // an earlier result to compare with.
    StudioRoomExtras load() { return runTask(extras().extras(pastClass)); }

    // Writes `size` bytes of filler under `name` in the temporary directory. The name matters: the
    // server shows it as the title of a material or the name of a recording.
    QString file(const QString &name, qint64 size)
    {
        const QString path = files.filePath(name);
        QFile out(path);
        // A short write counts as a failure too. It throws because the QtTest macros return
        // without a value and cannot be used in a function that returns one.
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray(size, 'r')) != size) {
            throw std::runtime_error("cannot write a test file");
        }
        // `out` is destroyed on return, which flushes and closes the file before the caller
        // uploads it.
        return path;
    }
};

using ExtrasRow = contract_rows::Row<ExtrasSession>;

// The rows work on one shared session, so what a row leaves on the server is there for the next
// one. Members and materials are put back; the recordings row leaves one recording shared and
// published.
const ExtrasRow kExtrasRows[] = {
    { "extras",
        [](ExtrasSession &s) {
            const StudioRoomExtras extras = s.load();
            QVERIFY(extras.canManage && extras.isPrivate);
            QVERIFY(!extras.recordings.empty() && !extras.materials.empty());
            QCOMPARE(extras.sessions.size(), std::size_t(2));
            QVERIFY(extras.sessions.front().startedAt.has_value());
        } },
    { "attendance, with and without a session",
        [](ExtrasSession &s) {
            // With no session id the choice is left to the server, and the attendance it picks
            // must still have rows.
            const auto chosen = runTask(s.extras().attendance(s.pastClass, std::nullopt));
            QVERIFY(chosen && !chosen->rows.empty());
            // The id is read from the page itself, so the row does not depend on seeded id values.
            const qint64 first = s.load().sessions.front().id;
            const auto picked = runTask(s.extras().attendance(s.pastClass, first));
            QVERIFY(picked);
            QCOMPARE(picked->sessionId, first);
        } },
    { "searchUsers, invite, removeMember",
        [](ExtrasSession &s) {
            // Exactly one hit is required, because `hits.front()` is then the person invited and
            // removed.
            const auto hits = runTask(s.extras().searchUsers(QStringLiteral("amina")));
            QCOMPARE(hits.size(), std::size_t(1));
            QVERIFY(!runTask(s.extras().invite(s.pastClass, { hits.front().id })).isEmpty());
            // One member after one invitation also shows that the class started with none.
            QCOMPARE(s.load().members.size(), std::size_t(1));
            QVERIFY(!runTask(s.extras().removeMember(s.pastClass, hits.front().id)).isEmpty());
            QVERIFY(s.load().members.empty());
        } },
    { "addMaterial, deleteMaterial",
        [](ExtrasSession &s) {
            // Materials are counted relative to this number, so seeded ones do not matter. The
            // 1025 bytes are one more than 1 KiB, so a size rounded to whole KiB would not match.
            const std::size_t before = s.load().materials.size();
            QVERIFY(!runTask(
                s.extras().addMaterial(s.pastClass, s.file(QStringLiteral("notes.txt"), 1025)))
                         .isEmpty());
            const StudioRoomExtras added = s.load();
            QCOMPARE(added.materials.size(), before + 1);
            // A new material is expected at the end of the list, while a new recording, in the
            // next row, is expected at the front.
            QCOMPARE(added.materials.back().title, QStringLiteral("notes.txt"));
            QCOMPARE(added.materials.back().sizeBytes, qint64(1025));
            QVERIFY(!runTask(s.extras().deleteMaterial(s.pastClass, added.materials.back().id))
                         .isEmpty());
            QCOMPARE(s.load().materials.size(), before);
        } },
    { "uploadRecording, shareRecording, publishRecording, deleteRecording",
        [](ExtrasSession &s) {
            int reports = 0;
            // The file has 1048577 bytes, one over 1 MiB, and exactly two progress reports are
            // expected for it. The closing `true` asks for sharing, checked below through
            // `uploaded.shared`.
            QVERIFY(!runTask(s.extras().uploadRecording(
                                 s.pastClass, s.file(QStringLiteral("class.mp4"), 1024 * 1024 + 1),
                                 [&](double) { ++reports; }, true))
                         .isEmpty());
            QCOMPARE(reports, 2);
            const StudioRecording uploaded = s.load().recordings.front();
            QCOMPARE(uploaded.name, QStringLiteral("class.mp4"));
            QVERIFY(uploaded.shared);

            // Must stay alive to the end of the row, since `readyOne` is an iterator into its
            // recordings.
            const StudioRoomExtras before = s.load();
            // Takes a recording that is ready but not yet published, so that the publish call
            // really changes something.
            const auto readyOne = std::find_if(before.recordings.cbegin(), before.recordings.cend(),
                [](const StudioRecording &r) { return r.status == u"ready" && !r.published; });
            QVERIFY(readyOne != before.recordings.cend());
            QVERIFY(!runTask(s.extras().shareRecording(s.pastClass, readyOne->id, true)).isEmpty());
            QVERIFY(!runTask(s.extras().publishRecording(s.pastClass, readyOne->id)).isEmpty());
            const StudioRoomExtras after = s.load();
            const auto changed = std::find_if(after.recordings.cbegin(), after.recordings.cend(),
                [&](const StudioRecording &r) { return r.id == readyOne->id; });
            QVERIFY(changed->shared && changed->published);
            // The reason is sent with blanks around it and must still be accepted.
            QCOMPARE(runTask(s.extras().deleteRecording(
                         s.pastClass, uploaded.id, QStringLiteral("  duplicate  "))),
                QStringLiteral("Recording deleted."));
            // `after` was loaded before the deletion, so one recording less is expected.
            QCOMPARE(s.load().recordings.size(), after.recordings.size() - 1);
        } },
};

class StudioExtrasContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<ExtrasSession>();
            // Signing in comes before the home request, which runs as this admin.
            m_session->platform.signIn(kDemoAdmin);
            const StudioHome home
                = runTask(m_session->platform.container.read(studioRepositoryProvider).home());
            // The first completed room serves as the past class; a server without one stops the
            // set-up here.
            const auto past = std::find_if(home.rooms.cbegin(), home.rooms.cend(),
                [](const StudioRoom &room) { return room.status == u"completed"; });
            QVERIFY(past != home.rooms.cend());
            m_session->pastClass = past->id;
        });
    }

    // Ends the session as soon as the rows are done, which also removes the temporary files.
    void cleanupTestCase() { m_session.reset(); }

    void rows_data() { contract_rows::addRows(kExtrasRows); }
    void rows() { contract_rows::runRow(kExtrasRows, *m_session); }

private:
    // Built in `initTestCase`, not with the test object; `rows` dereferences it without a check.
    std::unique_ptr<ExtrasSession> m_session;
};

} // namespace studio_extras_contract

using studio_extras_contract::StudioExtrasContractTest;
ZELQA_TEST(StudioExtrasContractTest);
#include "studio_extras_contract_test.moc"
