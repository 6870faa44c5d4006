/*
 * Checks the learning admin repository from two sides: the HTTP request that each listed call
 * makes, and how replies are read into pages, live rooms and notices. The request test looks up a
 * function by name in a shared table, runs it against a fake server and compares the one recorded
 * request with the row. Most reading tests hand JSON straight to the record types, with no server.
 * In a page, data and meta may be missing or null, but the wrong type throws. A write is more
 * lenient and falls back to a fixed notice.
 */
#include "core/json.h"
#include "data/admin/admin_learning_extras_repository.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace learning_extras_requests_test {

using XR = LearningExtrasRepository;
using ExtrasCall = std::function<QCoro::Task<>(XR &)>;

// Brings calls with different results to one plain task type. Writes lose their notice here too,
// because the request test does not look at it; the last test in the class does. Awaiting the
// task, instead of just dropping it, makes sure the reply has been handled before the request is
// checked.
template <typename T> QCoro::Task<> extrasDrop(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Every call a row names, with the arguments its name says.
const std::map<QString, ExtrasCall> &extrasCalls()
{
    // The keys must match the row names of eachCallIsOneRequest_data letter for letter, since at()
    // throws on an unknown one. The table is built once and lives until the program ends, so
    // callers may keep the reference.
    static const std::map<QString, ExtrasCall> all {
        { "topics", [](XR &r) { return extrasDrop(r.topics(std::nullopt, 1)); } },
        { "topics of a course", [](XR &r) { return extrasDrop(r.topics(12, 2)); } },
        { "new topic",
            [](XR &r) {
                // The first argument decides between creating and editing: with no id the topic is
                // sent as a POST to /topics, with id 5 as a PUT to /topics/5.
                return extrasDrop(r.saveTopic(std::nullopt,
                    TopicBody { .courseId = 3, .title = QStringLiteral("Intro"), .position = 7 }));
            } },
        { "edited topic",
            [](XR &r) {
                return extrasDrop(r.saveTopic(5,
                    TopicBody {
                        .title = QStringLiteral("Intro"), .description = QStringLiteral("Why") }));
            } },
        { "delete topic",
            [](XR &r) { return extrasDrop(r.deleteTopic(5, QStringLiteral("Merged"))); } },
        { "live", [](XR &r) { return extrasDrop(r.live(false)); } },
        { "live checked", [](XR &r) { return extrasDrop(r.live(true)); } },
        { "live room", [](XR &r) { return extrasDrop(r.liveRoom(4)); } },
        { "delete live message", [](XR &r) { return extrasDrop(r.deleteLiveMessage(4, 88)); } },
        { "attendance",
            [](XR &r) {
                // The arguments are room, first day, last day and page. The three filters may each
                // be left unset.
                return extrasDrop(r.attendance(std::nullopt, std::nullopt, std::nullopt, 1));
            } },
        { "attendance filtered",
            [](XR &r) {
                return extrasDrop(r.attendance(4, QDate(2026, 3, 1), QDate(2026, 3, 31), 2));
            } },
        { "attendance from only",
            [](XR &r) {
                return extrasDrop(r.attendance(std::nullopt, QDate(2026, 3, 1), std::nullopt, 1));
            } },
        { "progress", [](XR &r) { return extrasDrop(r.progressByLearner(QString(), 1)); } },
        { "progress searched",
            [](XR &r) { return extrasDrop(r.progressByCourse(QStringLiteral("ai & ml"), 3)); } },
        { "learner", [](XR &r) { return extrasDrop(r.learner(7)); } },
        { "instructors", [](XR &r) { return extrasDrop(r.instructors(QString(), 1)); } },
        { "instructors searched",
            [](XR &r) { return extrasDrop(r.instructors(QStringLiteral("neema"), 2)); } },
        { "grant", [](XR &r) { return extrasDrop(r.grantInstructor(12)); } },
        { "revoke",
            [](XR &r) { return extrasDrop(r.revokeInstructor(41, QStringLiteral("Left"))); } },
        { "candidates", [](XR &r) { return extrasDrop(r.candidates(QStringLiteral("am"))); } },
    };
    return all;
}

// One body has to satisfy the reads in the table, so it carries both an empty list and a room.
// Json::array() and Json::object() are spelled out because nlohmann takes a bare {} as null.
FakeReply extrasReply(const RecordedRequest &request)
{
    if (request.method != QLatin1String("GET")) {
        return FakeReply::json({ { "message", "Done." } });
    }
    // A room's reply is read only with its room.
    return FakeReply::json({ { "data", Json::array() }, { "room", Json::object() } });
}

} // namespace learning_extras_requests_test

using namespace learning_extras_requests_test;

class LearningExtrasRequestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachCallIsOneRequest_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body"); // empty: none at all

        const QString base = QStringLiteral("/admin/learning");
        // The name serves as the row's name and as the key into extrasCalls, so a new row needs an
        // entry there as well.
        auto row = [&](const char *name, const char *method, const char *path,
                       const char *query = "", const char *body = "") {
            QTest::newRow(name) << QString::fromLatin1(name) << method
                                << base + QString::fromLatin1(path) << query << body;
        };
        // The page number is sent even for the first page.
        row("topics", "GET", "/topics", "page=1");
        row("topics of a course", "GET", "/topics", "course=12&page=2");
        // The description was not set and goes out as null, so the key is still there.
        row("new topic", "POST", "/topics", "",
            R"({"learning_course_id":3,"title":"Intro","description":null,"position":7})");
        // The unset course is left out altogether, while the unset position is sent as null. The
        // two kinds of unset field must not be mixed up.
        row("edited topic", "PUT", "/topics/5", "",
            R"({"title":"Intro","description":"Why","position":null})");
        row("delete topic", "DELETE", "/topics/5", "", R"({"reason":"Merged"})");
        row("live", "GET", "/live");
        // The flag adds check=1 when true; when false, as in the row before, there is no query at
        // all.
        row("live checked", "GET", "/live", "check=1");
        row("live room", "GET", "/live/4");
        // This delete takes no reason and so sends no body, unlike the deletes of a topic and an
        // instructor.
        row("delete live message", "DELETE", "/live/4/messages/88");
        row("attendance", "GET", "/attendance", "page=1");
        // Dates go out as year-month-day, and the filters come before the page.
        row("attendance filtered", "GET", "/attendance",
            "room=4&from=2026-03-01&to=2026-03-31&page=2");
        // One end of the range may be given alone. The other end and the room are left out, not
        // sent empty.
        row("attendance from only", "GET", "/attendance", "from=2026-03-01&page=1");
        // The learner and course lists share one path and differ in the tab value. Empty search
        // text leaves q out.
        row("progress", "GET", "/progress", "tab=learners&page=1");
        // Shown decoded: the ampersand inside ai & ml is part of the search text and must not
        // start a new parameter.
        row("progress searched", "GET", "/progress", "tab=courses&q=ai & ml&page=3");
        row("learner", "GET", "/progress/7");
        row("instructors", "GET", "/instructors", "page=1");
        row("instructors searched", "GET", "/instructors", "q=neema&page=2");
        row("grant", "POST", "/instructors", "", R"({"user_id":12})");
        row("revoke", "DELETE", "/instructors/41", "", R"({"reason":"Left"})");
        row("candidates", "GET", "/instructors/candidates", "q=am");
    }

    void eachCallIsOneRequest()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);

        TestApi api;
        api.server.on(method, path, [](const RecordedRequest &r) { return extrasReply(r); });
        XR repository(api.client);
        runTask(extrasCalls().at(call)(repository));

        const QList<RecordedRequest> sent = api.server.requests();
        // Counting first also guards the first() calls below, which need a list that is not empty.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, method);
        QCOMPARE(sent.first().path, path);
        QStringList pairs;
        for (const auto &[key, value] : sent.first().query) {
            pairs << key + u'=' + value;
        }
        // The pairs are joined as recorded, so their order is checked too: room, from, to, page is
        // expected, which is not alphabetical.
        QCOMPARE(pairs.join(u'&'), query);
        if (body.isEmpty()) {
            QVERIFY(sent.first().body.isEmpty());
        } else {
            // Dumped text is compared, so key order matters and 3 differs from "3". Ids and
            // positions are sent as numbers here.
            QCOMPARE(QString::fromStdString(sent.first().json().dump()), body);
        }
    }

    void aPageReadsItsMeta_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("lastPage");

        // Without a meta the total is the number of rows, here 2, on page 1 of 1.
        QTest::newRow("no meta: one page of its rows")
            << QByteArray(R"({"data":[{"id":1},{"id":2}]})") << 2 << qint64(2) << qint64(1)
            << qint64(1);
        // Null is treated like a missing key. Even with no rows the last page is 1, not 0.
        QTest::newRow("null data and meta") << QByteArray(R"({"data":null,"meta":null})") << 0
                                            << qint64(0) << qint64(1) << qint64(1);
        // The total comes from the meta and not from a count: 41 in all, with one row on this
        // page.
        QTest::newRow("numbers of the meta") << QByteArray(
            R"({"data":[{"id":1}],"meta":{"total":41,"current_page":2,"last_page":3}})")
                                             << 1 << qint64(41) << qint64(2) << qint64(3);
        // Fractions are cut off: 9.9 gives 9 and 2.7 gives 2.
        QTest::newRow("reals truncated")
            << QByteArray(R"({"data":[],"meta":{"total":9.9,"current_page":1.0,"last_page":2.7}})")
            << 0 << qint64(9) << qint64(1) << qint64(2);
    }

    void aPageReadsItsMeta()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, rows);
        QFETCH(qint64, total);
        QFETCH(qint64, page);
        QFETCH(qint64, lastPage);
        const InstructorsPage read = InstructorsPage::fromJson(json::parse(reply));
        QCOMPARE(int(read.data.size()), rows);
        QCOMPARE(read.total, total);
        QCOMPARE(read.currentPage, page);
        QCOMPARE(read.lastPage, lastPage);
        // None of the replies mentions this flag, so leaving it out must mean that managing is not
        // allowed.
        QVERIFY(!read.canManage);
    }

    void aPageOfTheWrongShapeFails_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // One bad row fails the whole page, even after a good one; it is not skipped.
        QTest::newRow("a row that is not an object") << QByteArray(R"({"data":[{"id":1},3]})");
        QTest::newRow("a list for a reply") << QByteArray(R"([{"id":1}])");
        // A null meta is accepted above, but a list in its place is not.
        QTest::newRow("meta that is not an object") << QByteArray(R"({"data":[],"meta":[1]})");
    }

    void aPageOfTheWrongShapeFails()
    {
        QFETCH(QByteArray, reply);
        // The replies are valid JSON, so the exception comes from the check of their shape and not
        // from the parser.
        QVERIFY_THROWS_EXCEPTION(
            JsonParseError, (void)InstructorsPage::fromJson(json::parse(reply)));
    }

    void rowsKeepTheirOrderAndKeys()
    {
        // The ids run 2, 1 and the titles B, A, so sorting by either would swap the rows and fail
        // the test.
        const LearningTopicsPage read = LearningTopicsPage::fromJson(
            json::parse(R"({"data":[{"id":2,"title":"B","lessons":5.0},{"id":1,"title":"A"}]})"));
        QCOMPARE(read.data[0].title, QStringLiteral("B"));
        // The number is kept as text just as it was written, 5.0 and not 5, in contrast to the
        // counts of a meta, which become whole numbers.
        QCOMPARE(read.data[0].lessons, QStringLiteral("5.0"));
        QCOMPARE(read.data[1].title, QStringLiteral("A"));
    }

    // A word the client does not know is kept as sent, for the screens to show; a known one
    // is told apart by its kind.
    void wordsKeepTheServersText_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("known");
        QTest::newRow("known") << "live" << true;
        QTest::newRow("unknown") << "paused" << false;
        // An empty word is unknown as well. Its text stays empty and no default word takes its
        // place.
        QTest::newRow("empty") << "" << false;
    }

    void wordsKeepTheServersText()
    {
        QFETCH(QString, word);
        QFETCH(bool, known);
        const std::string sent = word.toStdString();
        // The three fields know different words, so live is swapped for host as the role and
        // question as the type; other words are sent unchanged in all three places. The extra
        // braces matter: nlohmann reads a list of key and value pairs as an object, and one more
        // level around it makes a list holding that object.
        const Json reply = { { "room", { { "status", sent } } },
            { "attendances", { { { "role", sent == "live" ? "host" : sent } } } },
            { "messages", { { { "type", sent == "live" ? "question" : sent } } } } };
        const LiveRoomReport read = LiveRoomReport::fromJson(reply);
        QCOMPARE(read.room.status.text, word);
        QCOMPARE(read.room.status.kind != LiveRoomState::Unknown, known);
        QCOMPARE(read.attendances.front().role.kind != LiveRoleKind::Unknown, known);
        QCOMPARE(read.messages.front().type.kind != LiveMessageKind::Unknown, known);
        // For the known row the role and type were sent as host and question, so their text would
        // not equal the word.
        if (!known) {
            QCOMPARE(read.attendances.front().role.text, word);
            QCOMPARE(read.messages.front().type.text, word);
        }
    }

    void aWriteReplyGivesItsMessageOrDone_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("notice");
        QTest::newRow("message") << QByteArray(R"({"message":"Topic saved."})") << "Topic saved.";
        QTest::newRow("empty object") << QByteArray("{}") << "Done.";
        // A message that is not text is passed over without an error, and so is a reply that is a
        // list or has no body.
        QTest::newRow("a number for message") << QByteArray(R"({"message":5})") << "Done.";
        QTest::newRow("a list") << QByteArray("[1]") << "Done.";
        QTest::newRow("no body") << QByteArray() << "Done.";
    }

    void aWriteReplyGivesItsMessageOrDone()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, notice);
        TestApi api;
        FakeReply answer;
        answer.body = reply;
        // A reply without a body is sent without a content type too, so the write has to cope with
        // both being absent.
        answer.contentType = reply.isEmpty() ? QByteArray() : QByteArray("application/json");
        api.server.on(QStringLiteral("DELETE"), QStringLiteral("/admin/learning/topics/5"), answer);
        XR repository(api.client);
        // The request has succeeded in each row, so the call must return a notice and not throw,
        // whatever the body looks like.
        QCOMPARE(runTask(repository.deleteTopic(5, QStringLiteral("Old"))), notice);
    }
};

ZELQA_TEST(LearningExtrasRequestsTest);
#include "learning_extras_requests_test.moc"
