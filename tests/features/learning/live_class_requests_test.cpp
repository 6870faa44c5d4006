/*
 * Runs LearningRepository against a fake server and checks both directions of its live class
 * calls: the method, path and body that go out, and what is made of the replies that come back.
 * Each test that sends sets up its own TestApi, registers a handler for all paths, builds the
 * repository on that client and runs one call at a time through runTask. The outgoing calls sit in
 * a map under the names the rows use, so a new call needs an entry in the map and a row. Path
 * shapes of host actions are checked without a server.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "data/member/learning_repository.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>

namespace live_class_requests_test {

using Call = std::function<QCoro::Task<>(LearningRepository &)>;

// Turns a task with a result into one without, so that calls of different result types fit the one
// Call signature. The task is taken by value and so lives in this coroutine's frame until it has
// finished.
template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task)
{
    // An exception from the inner task is rethrown here and reaches whoever waits for the outer
    // one, so a failed call is not lost along with its result.
    co_await std::move(task);
}

// Every side-channel call, with the arguments its row's name says.
const std::map<QString, Call> &calls()
{
    static const std::map<QString, Call> all {
        { "join", [](LearningRepository &r) { return dropResult(r.join("ai-hour")); } },
        { "join odd slug", [](LearningRepository &r) { return dropResult(r.join("a/b?c")); } },
        { "leave", [](LearningRepository &r) { return r.leave("ai-hour"); } },
        { "feed", [](LearningRepository &r) { return dropResult(r.liveFeed("ai-hour")); } },
        { "message",
            [](LearningRepository &r) {
                // The ampersand checks that the text reaches the JSON body as typed, without any
                // escaping for HTML or addresses.
                return dropResult(r.sendLiveMessage("ai-hour", "Hi & welcome", "question"));
            } },
        { "hand down", [](LearningRepository &r) { return r.setHand("ai-hour", false); } },
        { "create poll",
            [](LearningRepository &r) {
                return dropResult(r.createPoll("ai-hour", "Ready?", { "Yes", "No" }));
            } },
        { "vote", [](LearningRepository &r) { return dropResult(r.votePoll("ai-hour", 7, 2)); } },
        { "close poll",
            [](LearningRepository &r) { return dropResult(r.closePoll("ai-hour", 7)); } },
        { "moderate",
            [](LearningRepository &r) {
                return r.moderateRoom(
                    "ai-hour", Json { { "action", "extend" }, { "minutes", 15 } });
            } },
        { "host action without body",
            [](LearningRepository &r) {
                // Without a body argument the request still carries an empty JSON object, unlike
                // leave or close poll, which send no body at all.
                return dropResult(r.hostAction("ai-hour", LiveHostPath::lowerHand(5)));
            } },
        { "host action with body",
            [](LearningRepository &r) {
                return dropResult(r.hostAction(
                    "ai-hour", LiveHostPath::mutePerson(5), Json { { "kind", "audio" } }));
            } },
        { "board", [](LearningRepository &r) { return dropResult(r.board("ai-hour")); } },
        { "board clear only",
            [](LearningRepository &r) {
                // The two nullopt switches must not appear in the body, so that clearing the board
                // says nothing about them.
                return dropResult(r.updateBoard("ai-hour", std::nullopt, std::nullopt, true));
            } },
        { "board switches",
            [](LearningRepository &r) {
                // A false is sent, as it differs from nullopt: here active goes out as false while
                // clear is left out.
                return dropResult(r.updateBoard("ai-hour", false, true, std::nullopt));
            } },
        { "stroke",
            [](LearningRepository &r) {
                // The arguments after the slug end up in the body as c, p, uid and w, in that
                // order; uid stays text although it holds only digits.
                return r.addBoardStroke("ai-hour", "#dc2626", { 1, 2, 30, 40 }, "17000001234", 8);
            } },
        { "delete stroke",
            [](LearningRepository &r) { return r.deleteBoardStroke("ai-hour", 9); } },
    };
    return all;
}

// Replies every call can read.
FakeReply anyReply(const RecordedRequest &request)
{
    // A join is readable only with a config that has both server_url and token. With an empty
    // object it would throw before the test gets to look at the request.
    if (request.path.endsWith(u"/join")) {
        return FakeReply::json({ { "config", { { "server_url", "wss://m" }, { "token", "t" } } } });
    }
    return FakeReply::json(Json::object());
}

// Expected text for replies that must raise JsonParseError.
const QString kFails = QStringLiteral("<fails>");

class LiveClassRequestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestsAsTheServerSeesThem_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QByteArray>("body");

        // The call's name serves both as the row's name and as the key into calls(), so the two
        // must match letter for letter. Leaving out the body means the request must have none.
        const auto row
            = [](const char *call, const char *method, const QString &path, const char *body = "") {
                  QTest::newRow(call) << QString::fromLatin1(call) << QString::fromLatin1(method)
                                      << path << QByteArray(body);
              };
        const auto at = [](const char *rest) -> QString {
            return QStringLiteral("/api/learning/rooms/ai-hour/") + QLatin1String(rest);
        };
        row("join", "POST", at("join"));
        // The slug "a/b?c" has to stay one path segment: the slash becomes %2F and the question
        // mark %3F. Unescaped, they would add a segment and start a query.
        row("join odd slug", "POST", QStringLiteral("/api/learning/rooms/a%2Fb%3Fc/join"));
        row("leave", "POST", at("leave"));
        row("feed", "GET", at("feed"));
        row("message", "POST", at("messages"), R"({"type":"question","body":"Hi & welcome"})");
        row("hand down", "POST", at("hand"), R"({"raised":false})");
        row("create poll", "POST", at("polls"), R"({"question":"Ready?","options":["Yes","No"]})");
        row("vote", "POST", at("polls/7/vote"), R"({"option":2})");
        row("close poll", "POST", at("polls/7/close"));
        row("moderate", "POST", at("moderate"), R"({"action":"extend","minutes":15})");
        row("host action without body", "POST", at("participants/5/lower-hand"), "{}");
        row("host action with body", "POST", at("participants/5/mute"), R"({"kind":"audio"})");
        row("board", "GET", at("board"));
        row("board clear only", "POST", at("board"), R"({"clear":true})");
        row("board switches", "POST", at("board"), R"({"active":false,"all_can_draw":true})");
        const char *stroke = R"({"uid":"17000001234","c":"#dc2626","w":8,"p":[1,2,30,40]})";
        row("stroke", "POST", at("board/strokes"), stroke);
        row("delete stroke", "DELETE", at("board/strokes/9"));
    }

    void requestsAsTheServerSeesThem()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, rawPath);
        QFETCH(QByteArray, body);

        TestApi api;
        // The handler has to be in place before the call runs, and it answers any method on any
        // path, so a wrong address shows up in the comparisons below and not as a failed call.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), anyReply);
        LearningRepository repository(api.client);
        runTask(calls().at(call)(repository));

        // Exactly one request: a retry or an extra fetch after the action would fail here.
        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest request = api.server.lastRequest();
        QCOMPARE(request.method, method);
        // The raw path is compared because a decoded one would no longer show whether the slug was
        // escaped.
        QCOMPARE(request.rawPath, rawPath);
        QVERIFY(request.rawQuery.isEmpty());
        if (body.isEmpty()) {
            QVERIFY(request.body.isEmpty());
        } else {
            // Both sides are compared as parsed JSON, so spacing in the row's text does not
            // matter.
            QCOMPARE(request.json(), Json::parse(body.constData()));
        }
    }

    // The only shapes a host action can take; ids are written in decimal.
    void hostPathShapes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");

        // The expected path doubles as the row's name.
        const auto row = [](const char *expected, const LiveHostPath &path) {
            QTest::newRow(expected) << path.text() << QString::fromLatin1(expected);
        };
        row("participants/5/permissions", LiveHostPath::personRights(5));
        row("participants/5/mute", LiveHostPath::mutePerson(5));
        row("participants/5/lower-hand", LiveHostPath::lowerHand(5));
        // This id is beyond 32 bits, so a narrower type anywhere on the way would change the
        // digits.
        row("participants/12345678901/remove", LiveHostPath::removePerson(12345678901));
        row("guests/7/admit", LiveHostPath::admitGuest(7));
        // The minus sign is kept: a negative guest id is written as it is.
        row("guests/-7/deny", LiveHostPath::denyGuest(-7));
        row("guests/admit-all", LiveHostPath::admitAllGuests());
        row("guest-link", LiveHostPath::guestLink());
        row("breakouts", LiveHostPath::breakouts());
        row("breakouts/open", LiveHostPath::openBreakouts());
        row("breakouts/close", LiveHostPath::closeBreakouts());
    }

    void hostPathShapes()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(path, expected);
    }

    void replyShapes_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expected");

        const auto row
            = [](const char *name, const char *call, const char *reply, const QString &expected) {
                  QTest::newRow(name) << QString::fromLatin1(call) << QByteArray(reply) << expected;
              };
        // A host action's result is the reply's message. The rows that follow show when the fixed
        // "Done." takes its place: no message, a null one, a reply that is not an object, or no
        // body.
        row("host message", "host", R"({"message":"Halima was muted."})", "Halima was muted.");
        row("host empty object", "host", "{}", "Done.");
        row("host null message", "host", R"({"message":null})", "Done.");
        row("host list", "host", "[]", "Done.");
        row("host text", "host", "\"ok\"", "Done.");
        row("host empty body", "host", "", "Done.");
        // A message that is present but not text is an error and does not fall back to "Done.".
        row("host message as number", "host", R"({"message":5})", kFails);
        row("join config", "join", R"({"config":{"server_url":"wss:\/\/m","token":"t"}})",
            "wss://m");
        // The same two fields that work inside config are refused at the top level, so config
        // itself is required.
        row("join without config", "join", R"({"server_url":"wss:\/\/m","token":"t"})", kFails);
        row("join config as text", "join", R"({"config":"wss:\/\/m"})", kFails);
        // A data wrapper is not opened for a join; config has to be at the top.
        row("join in data envelope", "join",
            R"({"data":{"config":{"server_url":"wss:\/\/m","token":"t"}}})", kFails);
        // Missing polls read as an empty list, which gives the count 0.
        row("polls missing", "vote", "{}", "0");
        row("polls listed", "vote", R"({"polls":[{"id":3},{"id":4}]})", "2");
        row("polls not a list", "vote", R"({"polls":{}})", kFails);
    }

    void replyShapes()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);

        TestApi api;
        // The reply is captured by value, so the handler keeps its own copy however long the
        // server holds on to it.
        api.server.onPrefix(
            QStringLiteral("*"), QStringLiteral("/"), [reply](const RecordedRequest &) {
                // An empty text stands for a reply with status 200 and no body, so nothing is
                // announced as JSON.
                return reply.isEmpty() ? FakeReply::empty(200)
                                       : FakeReply::raw(reply, "application/json");
            });
        LearningRepository repository(api.client);
        QString got;
        try {
            // Each kind of call is reduced to one text: the message of a host action, the server
            // address of a join, the number of polls after a vote. Any name other than "host" or
            // "join" is run as a vote.
            if (call == u"host") {
                got = runTask(repository.hostAction("r1", LiveHostPath::admitAllGuests()));
            } else if (call == u"join") {
                got = runTask(repository.join("r1")).serverUrl;
            } else {
                got = QString::number(runTask(repository.votePoll("r1", 1, 0)).size());
            }
        } catch (const JsonParseError &) {
            got = kFails;
        }
        QCOMPARE(got, expected);
    }

    // Escaping cannot help with these slugs, because dots need no escaping and dot segments are
    // resolved away: "rooms/../join" would become "/api/learning/join". An empty slug would leave
    // two slashes in a row. Such calls must throw instead.
    void aSlugThatWouldChangeThePathSendsNothing()
    {
        TestApi api;
        // The server would answer these calls successfully, so the exceptions can only come from
        // the client side.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), anyReply);
        LearningRepository repository(api.client);
        for (const char *slug : { "", ".", ".." }) {
            QVERIFY_THROWS_EXCEPTION(ApiException, runTask(repository.join(slug)));
            QVERIFY_THROWS_EXCEPTION(ApiException, runTask(repository.leave(slug)));
        }
        // The count shows that the slug is refused before anything is sent, not after a reply.
        QCOMPARE(api.server.requestCount(), 0);
    }
};

ZELQA_TEST(LiveClassRequestsTest);

} // namespace live_class_requests_test

#include "live_class_requests_test.moc"
