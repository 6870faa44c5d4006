#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
} // namespace httplib

/// One request as the fake server received it.
struct RecordedRequest
{
    struct Part
    {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray content;
    };

    QString method;
    /// Decoded; relative to "/api" for requests under it ("/api/orders/5" is "/orders/5"),
    /// the full path for anything else (attachments, redirect targets).
    QString path;
    /// Exactly as on the wire: full path, still percent-encoded, without the query.
    QString rawPath;
    /// Exactly as on the wire, without the "?".
    QString rawQuery;
    /// Decoded ("+" as a space, like a form), in the order sent.
    QList<std::pair<QString, QString>> query;
    QList<std::pair<QString, QString>> headers;
    /// The body as received; empty for multipart requests, whose parts are in `parts`.
    QByteArray body;
    QList<Part> parts;

    /// Case-insensitive; empty when absent.
    [[nodiscard]] QString header(const QString &name) const;
    [[nodiscard]] bool hasHeader(const QString &name) const;
    /// The first value for `key`; empty when absent.
    [[nodiscard]] QString queryValue(const QString &key) const;
    [[nodiscard]] QStringList queryValues(const QString &key) const;
    /// The body parsed as JSON; null when it does not parse.
    [[nodiscard]] nlohmann::ordered_json json() const;
    /// The first part named `name`, or nullptr.
    [[nodiscard]] const Part *part(const QString &name) const;
};

/// What the fake server answers.
struct FakeReply
{
    int status = 200;
    QByteArray body;
    /// No Content-Type header when empty.
    QByteArray contentType;
    QList<std::pair<QByteArray, QByteArray>> headers;
    /// The handler thread sleeps this long before answering (ends early when the server stops).
    std::chrono::milliseconds delay { 0 };
    /// Close the connection without sending a byte.
    bool drop = false;
    /// Send the body in this many pieces with `pause` between them (a slow download).
    int pieces = 1;
    std::chrono::milliseconds pause { 0 };

    static FakeReply json(const nlohmann::ordered_json &body, int status = 200);
    static FakeReply text(const QString &body, int status = 200,
        const QByteArray &contentType = "text/plain; charset=utf-8");
    static FakeReply raw(const QByteArray &body, const QByteArray &contentType, int status = 200);
    /// No body and no Content-Type.
    static FakeReply empty(int status = 204);
    static FakeReply redirect(const QString &location, int status = 302);
    static FakeReply dropped();

    FakeReply &after(std::chrono::milliseconds wait);
    FakeReply &withHeader(const QByteArray &name, const QByteArray &value);
    FakeReply &trickle(int pieceCount, std::chrono::milliseconds pauseBetween);
};

/// The platform server for tests: a real HTTP server on 127.0.0.1 (random free port) running
/// in its own thread, with canned or computed replies, recording every request.
///
/// The API is mounted at "/api": give the client baseUrl(); routes use paths as the client
/// code writes them ("/orders"). Any other path (absolute addresses) is routed by its full path.
/// Unrouted requests get 404 {"message": "No fake route for GET /x"}.
class FakeServer
{
public:
    /// Runs on a server thread: no Qt objects of the test's thread in here.
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    /// "http://127.0.0.1:PORT".
    [[nodiscard]] QString origin() const;
    /// origin() + "/api".
    [[nodiscard]] QString baseUrl() const;
    /// origin() + path: an absolute address outside the API.
    [[nodiscard]] QString url(const QString &path) const;
    [[nodiscard]] int port() const { return m_port; }

    // Routes; `method` may be "*" for any. The newest matching route wins, so a test can
    // replace a route a fixture set up.
    void on(const QString &method, const QString &path, FakeReply reply);
    void on(const QString &method, const QString &path, Handler handler);
    /// Every path that starts with `prefix`.
    void onPrefix(const QString &method, const QString &prefix, Handler handler);
    /// Every path that `pattern` matches in full.
    void onMatch(const QString &method, const QString &pattern, Handler handler);

    [[nodiscard]] QList<RecordedRequest> requests() const;
    [[nodiscard]] QList<RecordedRequest> requests(const QString &method, const QString &path) const;
    [[nodiscard]] int requestCount() const;
    /// The newest request; a default one when there is none.
    [[nodiscard]] RecordedRequest lastRequest() const;
    /// Whether any request carried exactly this query. Requests sent one after the other may
    /// arrive in either order, so the newest one is not always the one a test waits for.
    [[nodiscard]] bool receivedQuery(const QString &rawQuery) const;
    void clearRequests();
    /// For handlers (server threads): waits until `count` requests arrived. Never call it on
    /// the test's thread while the client still has to send: that thread runs the client.
    bool waitForRequests(int count, std::chrono::milliseconds timeout) const;

    /// An origin on this machine where nothing listens (connections are refused).
    [[nodiscard]] static QString refusedOrigin();

private:
    struct Route;

    void handle(const httplib::Request &request, httplib::Response &response,
        const httplib::ContentReader *reader);
    FakeReply dispatch(const RecordedRequest &request);
    void sleepUnlessStopping(std::chrono::milliseconds wait);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QList<std::shared_ptr<Route>> m_routes;
    QList<RecordedRequest> m_requests;
    bool m_stopping = false;
};
