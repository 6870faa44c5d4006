/*
 * Checks how class extras, single recordings and attendance reports are read from JSON, how the
 * notice is taken from the reply to a change, and which titles, lines, badges and buttons come out
 * of the parsed records. Input goes through the real fromJson parsers; the card tests pass records
 * on to the free functions in extras_cards and compare plain text. Tests with several cases come
 * in pairs: the slot ending in _data fills a table, and Qt Test calls the slot of the same name
 * once for each row.
 */
#include "core/json.h"
#include "data/member/studio_extras_repository.h"
#include "features/kit/extras_cards.h"
#include "models/member/studio_extras.h"
#include "support/test_registry.h"

#include <QTest>
#include <nlohmann/json.hpp>

namespace studio_extras_records_test {

using Json = nlohmann::ordered_json;
using extras_cards::RecordingAction;

// Has no fields, so the slots can run alone or in another order. As the class is declared in a
// .cpp file, Q_OBJECT needs the .moc include at the end of the file.
class StudioExtrasRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extrasDefaults()
    {
        // Mixes absent keys with values of the wrong kind, and parsing must still succeed. The
        // extra pair of braces around each record makes a one-element array that holds an object.
        const StudioRoomExtras extras = StudioRoomExtras::fromJson(Json { { "can_manage", 1 },
            { "is_private", true }, { "recordings", { { { "id", 3.0 }, { "created_at", 17 } } } },
            { "materials", { { { "id", 4 }, { "title", "Slides" } } } },
            { "sessions", { { { "id", 5 }, { "started_at", "not a date" } } } } });
        QVERIFY(!extras.canManage); // only JSON true
        QVERIFY(extras.isPrivate);
        QVERIFY(extras.members.empty());
        const StudioRecording &recording = extras.recordings.front();
        // The id was sent as 3.0, so a JSON float with a whole value is accepted as id 3.
        QCOMPARE(recording.id, qint64(3));
        QCOMPARE(recording.status, QStringLiteral("ready"));
        // An absent name stays absent in the record. The fallback title "Recording" is added
        // later, by recordingTitle.
        QVERIFY(!recording.shared && !recording.published && !recording.name);
        QVERIFY(!recording.createdAt); // a number where a date belongs is simply no date
        QCOMPARE(extras.materials.front().sizeBytes, qint64(0));
        QVERIFY(!extras.materials.front().url);
        // Text that cannot be read as a date costs the session its start, not its place in the
        // list.
        QVERIFY(!extras.sessions.front().startedAt);
    }

    void failingRecords_data()
    {
        QTest::addColumn<Json>("value");
        // Chooses the parser in failingRecords, as the two kinds of record share one table.
        QTest::addColumn<bool>("attendance");

        QTest::newRow("recording without id")
            << Json { { "recordings", { { { "name", "x" } } } } } << false;
        // Text is not converted to a number: "7" is refused as an id, although 3.0 passes in
        // extrasDefaults.
        QTest::newRow("member id as text")
            << Json { { "members", { { { "id", "7" } } } } } << false;
        QTest::newRow("attendance without session")
            << Json { { "totals", Json::object() } } << true;
        QTest::newRow("attendance without totals")
            << Json { { "session", Json::object() } } << true;
    }

    void failingRecords()
    {
        QFETCH(Json, value);
        QFETCH(bool, attendance);

        if (attendance) {
            // Only JsonParseError or a type derived from it passes. The cast to void shows that
            // the result is dropped on purpose.
            QVERIFY_THROWS_EXCEPTION(JsonParseError, (void)AttendanceReport::fromJson(value));
        } else {
            QVERIFY_THROWS_EXCEPTION(JsonParseError, (void)StudioRoomExtras::fromJson(value));
        }
    }

    void attendanceReport()
    {
        const AttendanceReport report = AttendanceReport::fromJson(
            Json { { "session", { { "id", 12 }, { "duration_seconds", 3600.9 } } },
                { "totals", { { "attendees", 2 } } },
                { "rows", { { { "name", "Ana" } }, { { "name", "Ben" }, { "role", "host" } } } } });
        QCOMPARE(report.sessionId, qint64(12));
        // The fraction is cut off, not rounded: 3600.9 gives 3600, not 3601.
        QCOMPARE(report.durationSeconds, qint64(3600));
        QCOMPARE(report.attendees, qint64(2));
        // One sum covers the three totals that the input leaves out; with each at its default it
        // is 0 + 0 + 0.
        QCOMPARE(report.removed + report.averageSeconds + report.peak, qint64(0));
        QCOMPARE(report.rows.size(), std::size_t(2));
        QCOMPARE(report.rows[0].role, QStringLiteral("participant"));
        QCOMPARE(report.rows[1].id, qint64(1)); // rows are told apart by their place
        // Both rows have a role by now, but the title leaves out "participant", which Ana got by
        // default, and puts Ben's "host" in brackets.
        QCOMPARE(extras_cards::attendeeTitle(report.rows[0]), QStringLiteral("Ana"));
        QCOMPARE(extras_cards::attendeeTitle(report.rows[1]), QStringLiteral("Ben (host)"));
    }

    void attendeeLine()
    {
        AttendanceRow row;
        row.email.emplace(QStringLiteral("ana@example.com"));
        row.firstJoinedAt = QDateTime(QDate(2026, 3, 4), QTime(9, 5));
        row.joinCount = 3;
        row.removed = true;
        QCOMPARE(extras_cards::attendeeLine(row),
            QStringLiteral("ana@example.com · joined 09:05 · 3× · removed"));
        // A blank row has no email, no time and no removal to show, but the join count stays, so
        // the line is "0×" and has no stray separators.
        QCOMPARE(extras_cards::attendeeLine(AttendanceRow {}), QStringLiteral("0×"));
    }

    void writeReplies_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("expected");

        // A default Json is null and stands for a reply without a body. This row and the next show
        // that a reply need not be an object to count as having no message.
        QTest::newRow("empty body") << Json() << "Invited.";
        QTest::newRow("a list") << Json::array({ 1 }) << "Invited.";
        QTest::newRow("no message") << Json { { "ok", true } } << "Invited.";
        QTest::newRow("null message") << Json { { "message", nullptr } } << "Invited.";
        QTest::newRow("message") << Json { { "message", "Sent." } } << "Sent.";
    }

    void writeReplies()
    {
        QFETCH(Json, reply);
        QFETCH(QString, expected);

        QCOMPARE(StudioExtrasRepository::message(reply, QStringLiteral("Invited.")), expected);
    }

    void messageOfTheWrongKindFails()
    {
        // A number is not treated like null or a missing key, which give the fallback; it makes
        // the whole call fail.
        QVERIFY_THROWS_EXCEPTION(JsonParseError,
            (void)StudioExtrasRepository::message(Json { { "message", 5 } }, QStringLiteral("x")));
    }

    void kilobytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");

        // Sizes are rounded up to full units of 1024 bytes: 1 and 1024 both give 1, 1025 gives 2,
        // and 0 stays 0.
        QTest::newRow("0") << qint64(0) << "0 KB";
        QTest::newRow("1") << qint64(1) << "1 KB";
        QTest::newRow("1024") << qint64(1024) << "1 KB";
        QTest::newRow("1025") << qint64(1025) << "2 KB";
    }

    void kilobytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);

        QCOMPARE(extras_cards::kilobytes(bytes), expected);
    }

    void recordingCards_data()
    {
        QTest::addColumn<Json>("recording");
        QTest::addColumn<bool>("canManage");
        // Written as text, a slash and the look, as in "failed/danger". An empty string means that
        // no badge is expected.
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("buttons");

        // The lists are compared in order, so a change in the order of the buttons fails too.
        const QStringList all { "Learners can watch", "Watch", "Make a lesson", "Delete" };
        const Json watchable = { { "id", 1 }, { "stream_url", "https://media.example/r.mp4" } };
        QTest::newRow("ready") << watchable << true << "" << all;
        QTest::newRow("ready, not managed") << watchable << false << "" << QStringList { "Watch" };
        QTest::newRow("made a lesson")
            << Json { { "id", 1 }, { "is_published", true } } << true << "Lesson/success"
            << QStringList { "Learners can watch", "Delete" };
        QTest::newRow("failed") << Json { { "id", 1 }, { "status", "failed" } } << true
                                << "failed/danger"
                                << QStringList { "Learners can watch", "Delete" };
        // A status other than "ready" wins over the published flag: the badge shows the word
        // itself with the info look, not "Lesson".
        QTest::newRow("another word, published")
            << Json { { "id", 1 }, { "status", "processing" }, { "is_published", true } } << false
            << "processing/info" << QStringList {};
        // Differs from "ready, not managed" just in the scheme of the address: https gives a Watch
        // button, file gives none.
        QTest::newRow("an address that is not the web")
            << Json { { "id", 1 }, { "stream_url", "file:///etc/passwd" } } << false << ""
            << QStringList {};
    }

    void recordingCards()
    {
        QFETCH(Json, recording);
        QFETCH(bool, canManage);
        QFETCH(QString, badge);
        QFETCH(QStringList, buttons);

        // Indexed by the numeric value of the look, so the entries must keep the order of that
        // enum. A look added there needs an entry here, or the index runs past the end.
        static const char *const looks[] = { "success", "warning", "danger", "info", "neutral" };
        const StudioRecording parsed = StudioRecording::fromJson(recording);
        const auto shown = extras_cards::recordingBadge(parsed);
        // Without a badge this is a null QString, which Qt compares as equal to the empty text in
        // the table.
        QCOMPARE(shown ? shown->first + u'/' + QLatin1String(looks[int(shown->second)]) : QString(),
            badge);
        QStringList labels;
        for (const RecordingAction action : extras_cards::recordingActions(parsed, canManage)) {
            labels << extras_cards::actionLabel(action);
        }
        QCOMPARE(labels, buttons);
    }

    void recordingLines()
    {
        StudioRecording recording;
        QCOMPARE(extras_cards::recordingTitle(recording), QStringLiteral("Recording"));
        // With neither size nor date the line is empty. The separator appears below, once there
        // are two parts to join.
        QCOMPARE(extras_cards::recordingLine(recording), QString());
        recording.size = QStringLiteral("12 MB");
        recording.createdAt = QDateTime(QDate(2026, 3, 4), QTime(9, 5));
        QCOMPARE(
            extras_cards::recordingLine(recording), QStringLiteral("12 MB · 4 Mar 2026, 09:05"));
        // A session without a start is named by its id.
        QCOMPARE(extras_cards::sessionLabel({ 41, std::nullopt }), QStringLiteral("Session 41"));
    }
};

} // namespace studio_extras_records_test

using studio_extras_records_test::StudioExtrasRecordsTest;
ZELQA_TEST(StudioExtrasRecordsTest);
#include "studio_extras_records_test.moc"
