/*
 * Exercises the HTTP client from call to wire and back. A typical test scripts replies on a fake
 * server, runs a client task to its end, then checks the decoded reply or the ApiException
 * together with the request the server recorded. Tests that talk to the server build their own
 * TestApi, so the stored token, the recorded requests and the count of 401 replies start fresh.
 * Table tests pass their cases through named columns that the body must fetch under the same names
 * and types. The last class takes the network module away and puts it back after each test.
 */
#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/config.h"
#include "core/http_transport.h"
#include "support/fake_server.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_registry.h"
#include "widgets/media/network_image.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

/// The ApiException a task ends with, or nothing when it succeeds.
template <typename T> std::optional<ApiException> failureOf(QCoro::Task<T> task)
{
    // Only an ApiException becomes a result; another exception type passes through to the test. A
    // successful reply is dropped, so this suits tests that care about the failure.
    try {
        runTask(std::move(task));
    } catch (const ApiException &e) {
        return e;
    }
    return std::nullopt;
}

/// "field=[a|b] other=[]" in reply order, "-" when absent.
QString errorsText(const std::optional<FieldErrors> &errors)
{
    // Keeps "no errors in the reply" apart from an empty set of errors, which gives an empty text.
    if (!errors) {
        return QStringLiteral("-");
    }
    QStringList fields;
    // Walks the fields in their stored order without sorting, so a comparison also checks the
    // order. Two messages for `zeta` and one for `alpha` give "zeta=[Too short.|Odd.]
    // alpha=[Required.]".
    for (const auto &[field, messages] : *errors) {
        fields.append(field + QStringLiteral("=[") + messages.join(u'|') + u']');
    }
    return fields.join(u' ');
}

// Compact JSON text, so a comparison covers key order and type as well: a string reply appears
// with quotes and an empty one as `null`.
QString dumped(JsonView value)
{
    return QString::fromStdString(value.dump());
}

/// A loopback port that accepts no connection at all: its listen queue is full, so the
/// handshake of a new connection never completes.
class Blackhole
{
public:
    // Opens a listener that never accepts, then connects to it until a connection no longer
    // completes. An early return leaves `m_full` false, which callers see through `ready()`.
    Blackhole()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so `bind` lets the system pick a free one and `getsockname` reads it
        // back into the same structure.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The order matters: the port can be read only after `bind`, and connections can queue
        // only after `listen`. A backlog of 0 asks for the shortest queue.
        if (m_listener < 0
            || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
        // The number of connections the queue takes depends on the system, so it is found by
        // trying, up to 64 times.
        for (int i = 0; i < 64 && !m_full; ++i) {
            const int fd = connectNonBlocking();
            if (fd < 0) {
                return;
            }
            // The descriptor is kept open, since a closed connection might no longer hold its
            // place in the queue.
            m_fillers.push_back(fd);
            pollfd waiting { fd, POLLOUT, 0 };
            // `poll` returns 0 when the socket is still not writable after 200 ms, which means the
            // handshake hangs and the queue is full. If two connections complete and the third
            // hangs, the loop sees 1, 1 and 0 and stops with three fillers.
            m_full = ::poll(&waiting, 1, 200) == 0;
        }
    }

    ~Blackhole()
    {
        // The fillers have to stay open for as long as the object lives; closing them is what ends
        // the blockage.
        for (const int fd : m_fillers) {
            ::close(fd);
        }
        if (m_listener >= 0) {
            ::close(m_listener);
        }
    }

    /// False when the system would not let the queue fill up.
    [[nodiscard]] bool ready() const { return m_full; }
    // Only of use when `ready()` is true; after a failed set-up the port may still be 0.
    [[nodiscard]] QString origin() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
    }

private:
    // Starts a connection and returns its descriptor at once, or -1 when no socket could be made.
    // The caller finds out with `poll` whether the connection completes.
    [[nodiscard]] int connectNonBlocking() const
    {
        // Non-blocking, because a blocking `connect` would hang in the constructor as soon as the
        // queue is full.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(quint16(m_port));
        // The result is ignored on purpose: a non-blocking `connect` normally reports that it is
        // still in progress.
        if (fd >= 0) {
            ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        }
        return fd;
    }

    // -1 marks a listener that was never opened, since 0 is a valid descriptor.
    int m_listener = -1;
    int m_port = 0;
    bool m_full = false;
    std::vector<int> m_fillers;
};

} // namespace

// The private slots are the tests. A slot whose name ends in `_data` is not a test itself; it
// fills the rows for the slot of the same name without that ending.
class ApiClientTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void apiBaseDropsOneTrailingSlash_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("apiBase");
        QTest::newRow("no slash") << "https://zelqa.app"
                                  << "https://zelqa.app";
        QTest::newRow("one slash") << "https://zelqa.app/"
                                   << "https://zelqa.app";
        // Only one slash is cut, not the whole run of them.
        QTest::newRow("two slashes keep one") << "https://zelqa.app//"
                                              << "https://zelqa.app/";
    }

    void apiBaseDropsOneTrailingSlash()
    {
        QFETCH(QString, origin);
        QFETCH(QString, apiBase);
        QCOMPARE(AppConfig::apiBaseFor(origin), apiBase);
        // These two checks do not use the row: the address for requests is the base plus "/api",
        // and a client with default options uses it.
        QCOMPARE(AppConfig::apiBaseUrl(), AppConfig::apiBase() + QStringLiteral("/api"));
        QCOMPARE(ApiClient::Options().baseUrl, AppConfig::apiBaseUrl());
    }

    void decodesSuccessfulReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("decoded");
        // The keys are out of alphabetical order, so a parser that sorts them would give `a`
        // before `z` and fail.
        QTest::newRow("object keeps key order")
            << 200 << QByteArray("application/json") << QByteArray(R"({"z":1,"a":[2.5,"x"]})")
            << R"({"z":1,"a":[2.5,"x"]})";
        QTest::newRow("list") << 200 << QByteArray("application/json; charset=utf-8")
                              << QByteArray(R"([{"id":1}])") << R"([{"id":1}])";
        // A type ending in "+json" is parsed like plain JSON.
        QTest::newRow("json suffix type") << 201 << QByteArray("application/problem+json")
                                          << QByteArray(R"({"ok":true})") << R"({"ok":true})";
        QTest::newRow("text stays text")
            << 200 << QByteArray("text/plain") << QByteArray("hello") << R"("hello")";
        // The content type decides, not the look of the body: "[1,2]" sent as HTML arrives as a
        // string, not as a list.
        QTest::newRow("json-looking text is text")
            << 200 << QByteArray("text/html") << QByteArray("[1,2]") << R"("[1,2]")";
        QTest::newRow("204 is nothing") << 204 << QByteArray() << QByteArray() << "null";
        // An empty body with a JSON type gives null instead of a parse error.
        QTest::newRow("empty json body is nothing")
            << 200 << QByteArray("application/json") << QByteArray() << "null";
    }

    void decodesSuccessfulReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, decoded);
        TestApi api;
        // Routes are given without the "/api" that the client's base address adds.
        api.server.on("GET", "/thing", FakeReply::raw(body, contentType, status));
        QCOMPARE(dumped(runTask(api.client.get("/thing"))), decoded);
        // Counts the client's reports of a 401; a successful reply must not cause one.
        QCOMPARE(api.unauthorized, 0);
    }

    void mapsFailedReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("statusCode"); // -1: absent
        QTest::addColumn<QString>("errors");
        const QByteArray json("application/json");

        // `zeta` comes before `alpha` in the reply and must stay first, because the first field
        // with a message is the one shown by `firstFieldError`.
        QTest::newRow("422 message and errors in reply order")
            << 422 << json
            << QByteArray(R"({"message":"Check the form.","errors":{"zeta":["Too short.","Odd."],)"
                          R"("alpha":["Required."]}})")
            << "Check the form." << 422 << "zeta=[Too short.|Odd.] alpha=[Required.]";
        QTest::newRow("404 empty body")
            << 404 << QByteArray() << QByteArray() << "Request failed (404)." << 404 << "-";
        // In this row and the two after it there is no usable message text, so the client falls
        // back to its own text with the status: an empty string, a number and a missing key are
        // treated alike.
        QTest::newRow("empty message") << 400 << json << QByteArray(R"({"message":""})")
                                       << "Request failed (400)." << 400 << "-";
        QTest::newRow("number message") << 409 << json << QByteArray(R"({"message":5})")
                                        << "Request failed (409)." << 409 << "-";
        QTest::newRow("no message") << 403 << json << QByteArray(R"({"error":"nope"})")
                                    << "Request failed (403)." << 403 << "-";
        QTest::newRow("text body") << 418 << QByteArray("text/plain") << QByteArray("teapot")
                                   << "Request failed (418)." << 418 << "-";
        // A list has no field names, so the errors are dropped as a whole while the message is
        // kept.
        QTest::newRow("errors not a map")
            << 422 << json << QByteArray(R"({"message":"Bad.","errors":["a","b"]})") << "Bad."
            << 422 << "-";
        // Values are turned into lists of text: a plain string becomes a list of one, numbers,
        // booleans and nulls inside a list become their JSON text, and a null in place of a list
        // gives an empty list.
        QTest::newRow("errors with values that are not lists")
            << 422 << json
            << QByteArray(R"({"message":"Bad.","errors":{"a":"plain","b":[1,true,null],"c":null}})")
            << "Bad." << 422 << "a=[plain] b=[1|true|null] c=[]";
        // An error body that cannot be parsed does not hide the status; the caller still gets the
        // 400.
        QTest::newRow("invalid json error body")
            << 400 << json << QByteArray("{oops") << "Request failed (400)." << 400 << "-";
        QTest::newRow("401 keeps the server's message")
            << 401 << json << QByteArray(R"({"message":"Unauthenticated."})") << "Unauthenticated."
            << 401 << "-";
        // For 5xx replies the body is ignored, even when it holds a readable message.
        QTest::newRow("503 is the client's text, not the body's")
            << 503 << json << QByteArray(R"({"message":"Down for maintenance."})")
            << "Server error (503)." << 503 << "-";
        QTest::newRow("500 empty")
            << 500 << QByteArray() << QByteArray() << "Server error (500)." << 500 << "-";
        // A success status does not help when the body is cut off: the call fails, and the
        // exception still carries the 200.
        QTest::newRow("unreadable 2xx json")
            << 200 << json << QByteArray(R"({"data": [1, 2)")
            << "The server sent a reply the app could not read." << 200 << "-";
    }

    void mapsFailedReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, statusCode);
        QFETCH(QString, errors);
        TestApi api;
        api.server.on("POST", "/thing", FakeReply::raw(body, contentType, status));

        const auto failure = failureOf(api.client.post("/thing", { { "name", "x" } }));
        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
        // The standard `what()` must carry the same text, as UTF-8, for code that catches
        // `std::exception`.
        QCOMPARE(QString::fromUtf8(failure->what()), message);
        // -1 stands for an absent status, as in the table.
        QCOMPARE(failure->statusCode().value_or(-1), statusCode);
        QCOMPARE(errorsText(failure->errors()), errors);
        // The 401 is reported exactly once and other failures are not reported at all.
        QCOMPARE(api.unauthorized, status == 401 ? 1 : 0);
    }

    void fieldErrorHelpersAndScreenText()
    {
        // `email` comes first but has no messages, so it tests that an empty list is skipped and
        // not taken as the first error.
        const ApiException failure(QStringLiteral("Check the form."), 422,
            FieldErrors { { QStringLiteral("email"), {} },
                { QStringLiteral("password"), { "Too short." } },
                { QStringLiteral("name"), { "Required." } } });
        QCOMPARE(failure.firstError(QStringLiteral("name")), QStringLiteral("Required."));
        // A field without messages and an unknown field, checked next, both give an empty text.
        QCOMPARE(failure.firstError(QStringLiteral("email")), QString());
        QCOMPARE(failure.firstError(QStringLiteral("phone")), QString());
        // `password` is the first field that has a message. Sorted by name it would have been
        // `name`, with "Required.".
        QCOMPARE(failure.firstFieldError(), QStringLiteral("Too short."));
        QCOMPARE(ApiException(QStringLiteral("x")).firstFieldError(), QString());

        // An ApiException holds text meant for the screen, so it is shown unchanged.
        QCOMPARE(
            describeError(std::make_exception_ptr(failure)), QStringLiteral("Check the form."));
        // Other exceptions get this general text, so that internal wording such as "boom" does not
        // reach the user. That includes a thrown `int`, which is no `std::exception`, and a null
        // pointer, which must not be rethrown.
        const auto friendly = QStringLiteral("Something went wrong. Please try again.");
        QCOMPARE(describeError(std::make_exception_ptr(std::runtime_error("boom"))), friendly);
        QCOMPARE(describeError(std::make_exception_ptr(42)), friendly);
        QCOMPARE(describeError(nullptr), friendly);
    }

    void everyUnauthorizedReplyCountsOnce()
    {
        TestApi api;
        // Both requests are held until both arrived, so the two replies really overlap.
        api.server.on("GET", "/slow-401", [&server = api.server](const RecordedRequest &) {
            server.waitForRequests(2, 5s);
            return FakeReply::json({ { "message", "Unauthenticated." } }, 401);
        });
        api.server.on("GET", "/file", FakeReply::json({ { "message", "Unauthenticated." } }, 401));
        api.server.on("GET", "/fine", FakeReply::json({ { "ok", true } }));

        // A QCoro task starts running when it is called, so both requests are under way before the
        // first is waited for. Waiting for one before calling the other would leave the handler
        // without its second request.
        auto first = api.client.get("/slow-401");
        auto second = api.client.get("/slow-401");
        const auto firstFailure = failureOf(std::move(first));
        const auto secondFailure = failureOf(std::move(second));
        QVERIFY(firstFailure && secondFailure);
        QCOMPARE(firstFailure->statusCode().value_or(-1), 401);
        QCOMPARE(secondFailure->message(), QStringLiteral("Unauthenticated."));
        // Overlapping replies are not merged: two 401s make two reports.
        QCOMPARE(api.unauthorized, 2);

        // File downloads report a 401 as well, but take their message from the status and not from
        // the JSON body.
        const auto bytesFailure = failureOf(api.client.getBytes("/file"));
        QVERIFY(bytesFailure);
        QCOMPARE(bytesFailure->message(), QStringLiteral("Request failed (401)."));
        QCOMPARE(api.unauthorized, 3);

        // A success neither adds to the count nor resets it.
        runTask(api.client.get("/fine"));
        QCOMPARE(api.unauthorized, 3);
    }

    void getBytes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message"); // empty: success with `body`
        QTest::addColumn<int>("statusCode");
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end. The seven bytes are 00, 01, ff and the four characters `{"a"`.
        QTest::newRow("binary") << 200 << QByteArray("\x00\x01\xff{\"a\"", 7) << QString() << 0;
        // An empty file is a success with no bytes, not a failure.
        QTest::newRow("empty") << 200 << QByteArray() << QString() << 0;
        QTest::newRow("404 whatever the body says")
            << 404 << QByteArray(R"({"message":"Gone away."})") << "Request failed (404)." << 404;
        QTest::newRow("422 ignores the message")
            << 422 << QByteArray(R"({"message":"No."})") << "Request failed (422)." << 422;
        QTest::newRow("503") << 503 << QByteArray() << "Server error (503)." << 503;
    }

    void getBytes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, statusCode);
        TestApi api;
        // Failing rows are sent as JSON, so their message could be read; the expected texts show
        // that `getBytes` does not use it.
        api.server.on("GET", "/files/7",
            FakeReply::raw(
                body, status < 300 ? "application/octet-stream" : "application/json", status));
        // An empty expected message marks a row that should succeed.
        if (message.isEmpty()) {
            QCOMPARE(runTask(api.client.getBytes("/files/7")), body);
            return;
        }
        const auto failure = failureOf(api.client.getBytes("/files/7"));
        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
        QCOMPARE(failure->statusCode().value_or(-1), statusCode);
    }

    void repliesPastTheirLimitFail_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fails");
        // 16 << 20 is 16777216 bytes, or 16 MiB. A body of exactly that size is accepted and one
        // byte more is refused.
        const int most = 16 << 20;
        QTest::newRow("at the limit") << most << false;
        QTest::newRow("past the limit") << most + 1 << true;
    }

    // A JSON reply's limit; files (getBytes) stop at theirs in the same way.
    void repliesPastTheirLimitFail()
    {
        QFETCH(int, size);
        QFETCH(bool, fails);
        TestApi api;
        // Not a type the server compresses: Qt's own check refuses a body that inflates this much.
        api.server.on(
            "GET", "/big", FakeReply::raw(QByteArray(size, 'x'), "application/octet-stream"));

        const auto failure = failureOf(api.client.get("/big"));
        if (!fails) {
            QVERIFY(!failure);
            return;
        }
        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("The server's reply is too large."));
        // The server answered 200, yet the failure carries no status, as it comes from the
        // client's own limit.
        QVERIFY(!failure->statusCode());
    }

    void authorizationHeader_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("header"); // empty: no header at all
        QTest::newRow("nothing stored") << false << QString() << QString();
        // An entry that exists but is empty counts as no token; otherwise the header would be a
        // bare "Bearer".
        QTest::newRow("empty text stored") << true << QString() << QString();
        QTest::newRow("token stored") << true << "1|abc"
                                      << "Bearer 1|abc";
    }

    void authorizationHeader()
    {
        QFETCH(bool, stored);
        QFETCH(QString, token);
        QFETCH(QString, header);
        TestApi api;
        if (stored) {
            // Written straight into the store under the key the client reads, so that a row can
            // also store an empty text.
            api.store->values.insert(QString::fromLatin1(TokenStorage::kKey), token);
        }
        api.server.on("GET", "/user", FakeReply::json({ { "id", 1 } }));
        runTask(api.client.get("/user"));
        const auto request = api.server.lastRequest();
        // Presence is checked apart from the value, so a header sent with nothing in it would be
        // noticed.
        QCOMPARE(request.hasHeader("Authorization"), !header.isEmpty());
        QCOMPARE(request.header("Authorization"), header);
    }

    // The same client is used throughout while the stored token changes, so a token kept from an
    // earlier request would show up in the second or third one.
    void tokenIsReadForEveryRequest()
    {
        TestApi api;
        api.server.on("GET", "/user", FakeReply::json({ { "id", 1 } }));
        api.signIn("first");
        runTask(api.client.get("/user"));
        api.signIn("second");
        runTask(api.client.get("/user"));
        api.signOut();
        runTask(api.client.get("/user"));

        const auto requests = api.server.requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].header("Authorization"), QStringLiteral("Bearer first"));
        QCOMPARE(requests[1].header("Authorization"), QStringLiteral("Bearer second"));
        QVERIFY(!requests[2].hasHeader("Authorization"));
    }

    void tokenStaysOnTheApiOrigin()
    {
        TestApi api;
        FakeServer elsewhere; // another port is another origin
        api.signIn("secret");
        api.server.on("GET", "/files/a.png", FakeReply::raw("own", "image/png"));
        elsewhere.on("GET", "/files/b.png", FakeReply::raw("other", "image/png"));
        elsewhere.on("GET", "/landing", FakeReply::json({ { "landed", true } }));
        // The two redirects differ only in their target: `/away` leads to the other server,
        // `/moved` stays on this one.
        api.server.on("GET", "/away", FakeReply::redirect(elsewhere.url("/landing")));
        api.server.on("GET", "/moved", FakeReply::redirect(api.server.baseUrl() + "/user"));
        api.server.on("GET", "/user", FakeReply::json({ { "id", 1 } }));

        // An absolute address from a reply on the API's own origin still gets the token...
        QCOMPARE(runTask(api.client.getBytes(api.server.url("/files/a.png"))), QByteArray("own"));
        QCOMPARE(api.server.lastRequest().header("Authorization"), QStringLiteral("Bearer secret"));
        // ...one on another origin is fetched without it.
        QCOMPARE(runTask(api.client.getBytes(elsewhere.url("/files/b.png"))), QByteArray("other"));
        // Sending the header here would hand the token to a different server.
        QVERIFY(!elsewhere.lastRequest().hasHeader("Authorization"));

        // A same-origin redirect is followed with the token.
        QCOMPARE(dumped(runTask(api.client.get("/moved"))), QStringLiteral(R"({"id":1})"));
        QCOMPARE(api.server.lastRequest().path, QStringLiteral("/user"));
        QCOMPARE(api.server.lastRequest().header("Authorization"), QStringLiteral("Bearer secret"));

        // A request carrying the token does not follow a redirect to another origin.
        const int before = elsewhere.requestCount();
        // The call must fail, and the unchanged request count next shows that the other server was
        // not contacted at all.
        QVERIFY(failureOf(api.client.get("/away")));
        QCOMPARE(elsewhere.requestCount(), before);

        // Without a token the redirect is harmless and followed.
        api.signOut();
        QCOMPARE(dumped(runTask(api.client.get("/away"))), QStringLiteral(R"({"landed":true})"));
        // Looks over the whole test once more: neither the direct download nor the followed
        // redirect brought a token to the other server.
        for (const auto &request : elsewhere.requests()) {
            QVERIFY(!request.hasHeader("Authorization"));
        }
    }

    void encodesQueryAndPathSegments()
    {
        TestApi api;
        api.server.onPrefix("GET", "/items/", [](const RecordedRequest &) {
            return FakeReply::json({ { "ok", true } });
        });
        // Holds the characters that have a meaning in an address, plus a space and a letter
        // outside ASCII, which is encoded byte by byte as UTF-8.
        const QString slug = QStringLiteral("a/b c+d?e#f%g&ü");
        // Only the slug goes through `pathSegment`; the slashes around it have to remain
        // separators. In the query, a list repeats its key and an empty text keeps its key with
        // nothing after the equals sign.
        runTask(api.client.get(
            QStringLiteral("/items/") + ApiClient::pathSegment(slug) + QStringLiteral("/reviews"),
            { { "q", "a+b c&d=e/?#%" }, { "page", 2 }, { "ids", QStringList { "1", "2 3" } },
                { "empty", QString() }, { "ä", QStringLiteral("ß") } }));

        const auto request = api.server.lastRequest();
        // The slug's own slash is sent as %2F, so it stays one segment. `rawPath` is the path as
        // sent, with "/api"; `path`, checked next, is decoded and without it.
        QCOMPARE(request.rawPath,
            QStringLiteral("/api/items/a%2Fb%20c%2Bd%3Fe%23f%25g%26%C3%BC/reviews"));
        QCOMPARE(request.path, QStringLiteral("/items/") + slug + QStringLiteral("/reviews"));
        // A literal plus must go out as %2B, since many servers read a bare plus in a query as a
        // space.
        QCOMPARE(request.rawQuery,
            QStringLiteral("q=a%2Bb%20c%26d%3De%2F%3F%23%25&page=2&ids=1"
                           "&ids=2%203&empty=&%C3%A4=%C3%9F"));
        // A list of pairs and not a map, because `ids` occurs twice and the order counts.
        const QList<std::pair<QString, QString>> expected { { "q", "a+b c&d=e/?#%" },
            { "page", "2" }, { "ids", "1" }, { "ids", "2 3" }, { "empty", "" }, { "ä", "ß" } };
        QCOMPARE(request.query, expected);
    }

    void pathSegmentRefusesWhatWouldMoveThePath_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded"); // empty: refused
        // An empty segment would leave two slashes in a row and name a different path.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("dot") << "." << QString();
        // Encoding does not help with dots, which are legal characters: "/items/../reviews" is
        // resolved to "/reviews". The value is refused instead.
        QTest::newRow("dot dot") << ".." << QString();
        QTest::newRow("three dots are a name") << "..."
                                               << "...";
        QTest::newRow("dots in a name") << "v1.2"
                                        << "v1.2";
        // Here the dots do no harm, because the encoded slash keeps "..%2Fx" together as one
        // segment.
        QTest::newRow("slash") << "../x"
                               << "..%2Fx";
        QTest::newRow("number") << "42"
                                << "42";
    }

    void pathSegmentRefusesWhatWouldMoveThePath()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        if (encoded.isEmpty()) {
            // The refusal comes from `pathSegment` itself, while the address is being built and
            // before a request exists.
            QVERIFY_THROWS_EXCEPTION(ApiException, ApiClient::pathSegment(value));
        } else {
            QCOMPARE(ApiClient::pathSegment(value), encoded);
        }
    }

    void sendsMultipartParts()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The quotes would end the file name early in the part's header, so they are expected to
        // arrive as %22.
        const QString proofPath = dir.filePath(QStringLiteral("proof \"1\".png"));
        const QString notesPath = dir.filePath(QStringLiteral("notes.txt"));
        QByteArray image(300 * 1024, '\0');
        for (int i = 0; i < image.size(); ++i) {
            // The pattern repeats after 251 bytes, which does not divide a power-of-two buffer
            // size. A block that is repeated or out of place would therefore change the content.
            image[i] = char(i % 251);
        }
        for (const auto &[path, content] :
            { std::pair { proofPath, image }, std::pair { notesPath, QByteArray("note") } }) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is closed at the end of each pass, so its data is written out before the
            // upload reads it.
            file.write(content);
        }

        TestApi api;
        api.server.on("POST", "/payments/9/proof", FakeReply::json({ { "ok", true } }, 201));
        QList<std::pair<qint64, qint64>> progress;
        MultipartForm form;
        // Covers the kinds of part: a text field, a file with a given type, a file whose type is
        // worked out from its name, and bytes from memory. The parts must arrive in this order.
        form.addField("reference", QStringLiteral("MP-1 ü"))
            .addFile("proof", proofPath, "image/png")
            .addFile("notes", notesPath)
            .addBytes("chunk", QByteArray("\x00\x01\x02", 3), "part.bin", "application/x-chunk")
            .onProgress([&](qint64 sent, qint64 total) {
                progress.append({ sent, total });
            });
        runTask(api.client.post("/payments/9/proof", form));

        // Four parts are required before the checks below index into the list.
        const auto parts = api.server.lastRequest().parts;
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0].name, QStringLiteral("reference"));
        QCOMPARE(parts[0].fileName, QString());
        QCOMPARE(parts[0].content, QStringLiteral("MP-1 ü").toUtf8());
        QCOMPARE(parts[1].name, QStringLiteral("proof"));
        QCOMPARE(parts[1].fileName, QStringLiteral("proof %221%22.png"));
        QCOMPARE(parts[1].contentType, QStringLiteral("image/png"));
        QVERIFY(parts[1].content == image);
        QCOMPARE(parts[2].fileName, QStringLiteral("notes.txt"));
        QCOMPARE(parts[2].contentType, QStringLiteral("text/plain"));
        QCOMPARE(parts[2].content, QByteArray("note"));
        QCOMPARE(parts[3].fileName, QStringLiteral("part.bin"));
        QCOMPARE(parts[3].contentType, QStringLiteral("application/x-chunk"));
        QCOMPARE(parts[3].content, QByteArray("\x00\x01\x02", 3));

        QVERIFY(!progress.isEmpty());
        for (const auto &[sent, total] : progress) {
            // The total covers the whole body, with the other parts and the separators, so it is
            // more than the 307200 bytes of the image alone.
            QVERIFY(total > image.size());
            QVERIFY(sent >= 0 && sent <= total);
        }
        // The last report must be the complete one, so that a progress bar ends full.
        QCOMPARE(progress.last().first, progress.last().second);
    }

    void unreadableFileIsAFailureBeforeSending()
    {
        TestApi api;
        MultipartForm form;
        form.addFile("proof", QStringLiteral("/nonexistent/receipt.pdf"));
        const auto failure = failureOf(api.client.post("/payments/9/proof", form));
        QVERIFY(failure);
        // The message gives the file name without its directory.
        QCOMPARE(failure->message(), QStringLiteral("The file \"receipt.pdf\" could not be read."));
        // The file is opened before anything is sent, so the server sees no half-finished upload.
        QCOMPARE(api.server.requestCount(), 0);
    }

    // `call` picks the branch in the test body; the other columns are what the server must
    // receive.
    void sendsMethodAndBody_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("post without body") << "post"
                                           << "POST" << QString() << QByteArray();
        // `b` comes before `a`, and the umlaut goes out as plain UTF-8 without an escape.
        QTest::newRow("post json") << "post json"
                                   << "POST"
                                   << "application/json" << QByteArray(R"({"b":1,"a":"ü"})");
        QTest::newRow("put json") << "put"
                                  << "PUT"
                                  << "application/json" << QByteArray(R"({"b":1,"a":"ü"})");
        QTest::newRow("delete") << "delete"
                                << "DELETE" << QString() << QByteArray();
        QTest::newRow("delete with reason")
            << "delete json"
            << "DELETE"
            << "application/json" << QByteArray(R"({"reason":"dup"})");
    }

    void sendsMethodAndBody()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, contentType);
        QFETCH(QByteArray, body);
        TestApi api;
        api.server.on(method, "/orders/5", FakeReply::json({ { "message", "Done." } }));
        const Json sample { { "b", 1 }, { "a", "ü" } };
        JsonDocument reply;
        if (call == "post") {
            reply = runTask(api.client.post("/orders/5"));
        } else if (call == "post json") {
            reply = runTask(api.client.post("/orders/5", sample));
        } else if (call == "put") {
            reply = runTask(api.client.put("/orders/5", sample));
        } else if (call == "delete") {
            reply = runTask(api.client.del("/orders/5"));
        } else {
            // The remaining row, "delete json", sends a body with DELETE, which the client has to
            // pass on.
            reply = runTask(api.client.del("/orders/5", { { "reason", "dup" } }));
        }
        QCOMPARE(dumped(reply), QStringLiteral(R"({"message":"Done."})"));
        const auto request = api.server.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.header("Content-Type"), contentType);
        QCOMPARE(request.body, body);
        // A POST without a body must still state a length of 0, so the server does not wait for
        // one.
        if (method == "POST" && body.isEmpty()) {
            QCOMPARE(request.header("Content-Length"), QStringLiteral("0"));
        }
    }

    void sendsStandardHeadersAndNoCookies()
    {
        TestApi api;
        api.server.on("GET", "/a",
            FakeReply::json({ { "ok", true } }).withHeader("Set-Cookie", "session=abc; Path=/"));
        runTask(api.client.get("/a"));
        // The second request is the one examined: a client that kept the cookie from the first
        // reply would send it now.
        runTask(api.client.get("/a"));

        const auto request = api.server.lastRequest();
        QCOMPARE(request.header("Accept"), QStringLiteral("application/json"));
        QCOMPARE(request.header("User-Agent"),
            QStringLiteral("ZelqaApp/1.2.3 (+%1)").arg(api.server.origin()));
        QCOMPARE(request.header("X-Requested-With"), AppConfig::appId());
        // The bearer token is the only credential; a cookie would outlive a sign-out.
        QVERIFY(!request.hasHeader("Cookie"));
    }

    void transportFailures_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("connection refused") << "refused"
                                            << "Cannot reach the server. Check your connection.";
        QTest::newRow("connection dropped") << "dropped"
                                            << "Cannot reach the server. Check your connection.";
        QTest::newRow("no answer in time") << "silent"
                                           << "The server took too long to respond.";
        QTest::newRow("body stalls") << "stalled"
                                     << "The server took too long to respond.";
    }

    void transportFailures()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        // The short receive limit only for the rows it should end; a loaded machine may take
        // longer than that to see a dropped connection.
        const bool timesOut = situation == "silent" || situation == "stalled";
        TestApi api({ .connect = 5s, .receive = timesOut ? 300ms : 5s });
        api.server.on("GET", "/dropped", FakeReply::dropped());
        // The reply comes after 3 s, ten times the limit of 300 ms that this row uses.
        api.server.on("GET", "/silent", FakeReply::json({ { "late", true } }).after(3s));
        // Half of the body arrives and then nothing for 3 s, so the limit has to apply after the
        // headers as well.
        api.server.on(
            "GET", "/stalled", FakeReply::raw(QByteArray(1000, 'x'), "text/plain").trickle(2, 3s));

        std::optional<ApiException> failure;
        QElapsedTimer clock;
        clock.start();
        if (situation == "refused") {
            // Needs its own client, because TestApi points at a server that does listen. The empty
            // second argument means that nobody is told of a 401.
            ApiClient offline(api.tokens, {}, [] {
                ApiClient::Options options;
                options.baseUrl = FakeServer::refusedOrigin() + QStringLiteral("/api");
                return options;
            }());
            failure = failureOf(offline.get("/user"));
        } else {
            // The name of the situation is also the path, so "silent" asks for "/silent".
            failure = failureOf(api.client.get(u'/' + situation));
        }
        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
        // No status even for the stalled row, where the headers had already arrived: the reply was
        // never completed.
        QVERIFY(!failure->statusCode());
        QVERIFY(!failure->errors());
        // 2500 ms lies between the limit of 300 ms and the server's 3 s, so a client that simply
        // waited for the server fails here.
        QVERIFY2(clock.elapsed() < 2500, "the time limit, not the server, ended the request");
    }

    void receiveTimeoutIsBetweenBytesNotTotal()
    {
        TestApi api({ .connect = 5s, .receive = 600ms });
        // Four pauses of 300 ms: longer than the limit in total, never silent for that long.
        api.server.on("GET", "/slow",
            FakeReply::raw(QByteArray(5000, 'y'), "application/octet-stream").trickle(5, 300ms));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runTask(api.client.getBytes("/slow")), QByteArray(5000, 'y'));
        // The four pauses add up to 1200 ms. The lower bound of 1000 shows that the reply really
        // took longer than the 600 ms limit.
        QVERIFY(clock.elapsed() >= 1000);
    }

    void connectTimeout()
    {
        // Lives until the end of the test, since its open sockets are what keeps the queue full.
        const Blackhole blackhole;
        if (!blackhole.ready()) {
            QSKIP("this system completes every loopback handshake; no connect time-out to provoke");
        }
        // Only its token storage is used; the request goes to the blocked port.
        TestApi api;
        ApiClient::Options options;
        options.baseUrl = blackhole.origin() + QStringLiteral("/api");
        // The two limits are far apart, so the elapsed time tells which one ended the request:
        // about 400 ms for connecting, 10 s for receiving.
        options.connectTimeout = 400ms;
        options.receiveTimeout = 10s;
        ApiClient client(api.tokens, {}, options);

        QElapsedTimer clock;
        clock.start();
        const auto failure = failureOf(client.get("/user"));
        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("The server took too long to respond."));
        // A little under 400 ms, as a timer may fire slightly early. The upper bound stays well
        // below the receive limit.
        QVERIFY(clock.elapsed() >= 350);
        QVERIFY(clock.elapsed() < 5000);
    }
};

/// Without the network module every request fails as a network failure does, and the log
/// says why once.
class NetworkModuleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test of this class, even a failed one. Without it, tests that run later in
    // the same program would have no network module.
    void cleanup() { network_module::useLinked(zelqa_network_module()); }

    void aModuleThatCannotLoadFailsEveryRequest()
    {
        // No module beside the test program: the loader looks there and finds none.
        network_module::useLinked(nullptr);
        TestApi api;
        // The server would answer this request, so the failures below can only come from the
        // client's side.
        api.server.on("GET", "/user", FakeReply::json({ { "id", 1 } }));
        const QString picture = api.server.url(QStringLiteral("/picture.png"));
        NetworkImageCache pictures(NetworkImageLimits {});
        // Starts before the first request, because the reason is logged only once and would
        // otherwise be missed.
        LogCapture log;

        // Two attempts, so that the single log line checked below is shown to cover repeated
        // failures.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto failure = failureOf(api.client.get("/user"));
            QVERIFY(failure);
            QCOMPARE(failure->message(), QStringLiteral("Network error."));
            QVERIFY(!failure->statusCode());
        }
        // Pictures depend on the same module. The state is `failed` straight from the first call,
        // with no wait for a reply.
        QCOMPARE(pictures.request(picture), NetworkImageCache::State::failed);
        QCOMPARE(api.server.requestCount(), 0);
        // Three requests have failed by now, two calls and one picture, yet the library is named
        // in just one line.
        QCOMPARE(
            LogCapture::lines().filter(QStringLiteral("libzelqa_network_module.so")).size(), 1);
    }
};

ZELQA_TEST(ApiClientTest);
ZELQA_TEST(NetworkModuleTest);
#include "api_client_test.moc"
