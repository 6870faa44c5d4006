/*
 * Runs a real HTTP server on a loopback port and answers from routes that a test registers. Each
 * request is turned into a RecordedRequest by handle and stored, then dispatch picks a route, and
 * the FakeReply it yields is delayed, dropped, sent whole or sent in pieces. The test's thread and
 * the server's threads share the routes, the recorded requests and the stop flag under m_mutex;
 * m_changed wakes those who wait for a request or for the stop. Handlers run without that lock.
 */
#include "support/fake_server.h"

#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <httplib.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kMount = QStringLiteral("/api");

// The plus signs must be replaced before percent-decoding: "a+b%2Bc" becomes "a b+c", while the
// other order would turn the encoded plus into a space too.
QString decodeFormComponent(QByteArray text)
{
    text.replace('+', ' ');
    return QUrl::fromPercentEncoding(text);
}

// Splits first and decodes afterwards, so an encoded "&" or "=" stays inside its value. Only the
// first "=" separates: "a=1&&b&c=x=y" gives a with "1", b with an empty value and c with "x=y",
// and the empty item is skipped.
QList<std::pair<QString, QString>> parseQuery(const QByteArray &rawQuery)
{
    QList<std::pair<QString, QString>> pairs;
    for (const auto &item : rawQuery.split('&')) {
        if (item.isEmpty()) {
            continue;
        }
        const auto equals = item.indexOf('=');
        pairs.append({ decodeFormComponent(equals < 0 ? item : item.left(equals)),
            equals < 0 ? QString() : decodeFormComponent(item.mid(equals + 1)) });
    }
    return pairs;
}

bool isInjectedHeader(const std::string &name)
{
    // cpp-httplib adds the socket's addresses as headers; they were never sent.
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR"
        || name == "LOCAL_PORT";
}

// `query` is getsockname or getpeername, which have the same signature. The result is empty for a
// descriptor that is no socket, for a socket without a peer when the peer is asked for, and for
// any family but IPv4.
std::optional<int> portOf(int fd, int (*query)(int, sockaddr *, socklen_t *))
{
    sockaddr_in address {};
    socklen_t length = sizeof(address);
    if (query(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || address.sin_family != AF_INET) {
        return std::nullopt;
    }
    return ntohs(address.sin_port);
}

/// Shuts down this server's connections, or only the one to `remotePort`: cpp-httplib gives a
/// handler no socket, so they are found by their ports.
void shutDownConnections(int localPort, std::optional<int> remotePort = std::nullopt)
{
    // With the error_code overload, a directory that cannot be opened gives an empty loop instead
    // of an exception.
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        const auto peer = portOf(fd, ::getpeername);
        // The listening socket has the same local port but no peer, so asking for a peer spares
        // it. A client in this same process is spared as well, since the server's port is its
        // remote one. The descriptor is shut down and not closed, because it still belongs to
        // cpp-httplib.
        if (portOf(fd, ::getsockname) == localPort && peer && (!remotePort || peer == remotePort)) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
}

} // namespace

// --- RecordedRequest -------------------------------------------------------------------------

QString RecordedRequest::header(const QString &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool RecordedRequest::hasHeader(const QString &name) const
{
    return std::any_of(headers.cbegin(), headers.cend(),
        [&](const auto &entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QString RecordedRequest::queryValue(const QString &key) const
{
    const auto values = queryValues(key);
    return values.isEmpty() ? QString() : values.first();
}

QStringList RecordedRequest::queryValues(const QString &key) const
{
    QStringList values;
    for (const auto &[name, value] : query) {
        if (name == key) {
            values.append(value);
        }
    }
    return values;
}

nlohmann::ordered_json RecordedRequest::json() const
{
    // The last argument turns exceptions off, so a bad body yields a discarded value, which is
    // mapped to null. A body that is literally "null" therefore looks the same as one that does
    // not parse.
    auto parsed = nlohmann::ordered_json::parse(body.cbegin(), body.cend(), nullptr, false);
    return parsed.is_discarded() ? nlohmann::ordered_json() : parsed;
}

// The pointer leads into this record's own list, so keep the record alive and its parts unchanged
// while using it.
const RecordedRequest::Part *RecordedRequest::part(const QString &name) const
{
    for (const auto &item : parts) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

// --- FakeReply -------------------------------------------------------------------------------

FakeReply FakeReply::json(const nlohmann::ordered_json &body, int status)
{
    return raw(QByteArray::fromStdString(body.dump()), "application/json", status);
}

FakeReply FakeReply::text(const QString &body, int status, const QByteArray &contentType)
{
    return raw(body.toUtf8(), contentType, status);
}

FakeReply FakeReply::raw(const QByteArray &body, const QByteArray &contentType, int status)
{
    FakeReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

FakeReply FakeReply::empty(int status)
{
    FakeReply reply;
    reply.status = status;
    return reply;
}

FakeReply FakeReply::redirect(const QString &location, int status)
{
    return empty(status).withHeader("Location", location.toUtf8());
}

FakeReply FakeReply::dropped()
{
    FakeReply reply;
    reply.drop = true;
    return reply;
}

// Like the other setters it returns the object itself, so calls can be chained on a fresh reply.
// Copy the result; a reference kept to a temporary would dangle.
FakeReply &FakeReply::after(std::chrono::milliseconds wait)
{
    delay = wait;
    return *this;
}

FakeReply &FakeReply::trickle(int pieceCount, std::chrono::milliseconds pauseBetween)
{
    // A count of zero or less becomes 1, which handle treats as an ordinary reply sent whole.
    pieces = std::max(1, pieceCount);
    pause = pauseBetween;
    return *this;
}

FakeReply &FakeReply::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append({ name, value });
    return *this;
}

// --- FakeServer ------------------------------------------------------------------------------

struct FakeServer::Route
{
    // The kind decides which field is compared: `path` for Exact and Prefix, `pattern` for Match.
    enum class Kind { Exact, Prefix, Match } kind = Kind::Exact;
    QString method;
    QString path;
    QRegularExpression pattern;
    Handler handler;

    [[nodiscard]] bool matches(const RecordedRequest &request) const
    {
        // compare() returns zero for equal strings, so a nonzero result here means the methods
        // differ and the route is passed over.
        if (method != QLatin1String("*") && method.compare(request.method, Qt::CaseInsensitive)) {
            return false;
        }
        switch (kind) {
        case Kind::Exact:
            return request.path == path;
        case Kind::Prefix:
            return request.path.startsWith(path);
        case Kind::Match:
            return pattern.match(request.path).hasMatch();
        }
        return false;
    }
};

FakeServer::FakeServer()
    : m_server(std::make_unique<httplib::Server>())
{
    // A client that gives up (a time-out test) must not kill the process when the handler
    // writes its late answer.
    std::signal(SIGPIPE, SIG_IGN);

    // Sleeping handlers and idle keep-alive connections each hold a thread.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(16); };
    // GET and OPTIONS take the plain handler. The other methods take the reader form, in which
    // cpp-httplib leaves the body to handle, so that form parts and raw bytes can be collected
    // there.
    const httplib::Server::Handler plain
        = [this](const httplib::Request &request, httplib::Response &response) {
              handle(request, response, nullptr);
          };
    const httplib::Server::HandlerWithContentReader reading
        = [this](const httplib::Request &request, httplib::Response &response,
              const httplib::ContentReader &reader) { handle(request, response, &reader); };
    // The pattern takes every path, because the choice of a route is made in dispatch and not by
    // cpp-httplib. Routes can thus be added while the server runs.
    m_server->Get(".*", plain);
    m_server->Options(".*", plain);
    m_server->Post(".*", reading);
    m_server->Put(".*", reading);
    m_server->Patch(".*", reading);
    m_server->Delete(".*", reading);

    // Binding happens here and not in the thread, so the port is known, and a failure can be
    // thrown, before the constructor returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("fake server: no free port on 127.0.0.1");
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Gives the thread up to 5000 sleeps of one millisecond, about five seconds, to start serving;
    // after that the constructor goes on without an error.
    for (int i = 0; i < 5000 && !m_server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FakeServer::~FakeServer()
{
    {
        // The flag is set under the lock so that no waiter can test it, find it false and then
        // miss the notification. Waking the sleeping handlers comes first, since the server's
        // thread can only be joined once they have finished. The join must come before the members
        // go, as that thread uses them.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // Idle keep-alive connections would hold their threads (and this destructor) for seconds.
    shutDownConnections(m_port);
    m_server->stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

QString FakeServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString FakeServer::baseUrl() const
{
    return origin() + kMount;
}

QString FakeServer::url(const QString &path) const
{
    return origin() + path;
}

void FakeServer::on(const QString &method, const QString &path, FakeReply reply)
{
    // The handler keeps its own reply and returns a copy for each request, so the route can answer
    // any number of times.
    on(method, path, [reply = std::move(reply)](const RecordedRequest &) { return reply; });
}

void FakeServer::on(const QString &method, const QString &path, Handler handler)
{
    auto route = std::make_shared<Route>();
    route->method = method;
    route->path = path;
    route->handler = std::move(handler);
    const std::lock_guard lock(m_mutex);
    // Prepending is what makes the newest route win, since dispatch stops at the first match.
    m_routes.prepend(std::move(route));
}

void FakeServer::onPrefix(const QString &method, const QString &prefix, Handler handler)
{
    auto route = std::make_shared<Route>();
    route->kind = Route::Kind::Prefix;
    route->method = method;
    // The prefix is compared as plain text, not by path segment: "/orders" takes "/orders/5" and
    // also "/orders-old".
    route->path = prefix;
    route->handler = std::move(handler);
    const std::lock_guard lock(m_mutex);
    m_routes.prepend(std::move(route));
}

void FakeServer::onMatch(const QString &method, const QString &pattern, Handler handler)
{
    auto route = std::make_shared<Route>();
    route->kind = Route::Kind::Match;
    route->method = method;
    // Anchoring demands a match of the whole path: "/orders/\d+" takes "/orders/5" but not
    // "/orders/5/items".
    route->pattern = QRegularExpression(QRegularExpression::anchoredPattern(pattern));
    route->handler = std::move(handler);
    const std::lock_guard lock(m_mutex);
    m_routes.prepend(std::move(route));
}

QList<RecordedRequest> FakeServer::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<RecordedRequest> FakeServer::requests(const QString &method, const QString &path) const
{
    QList<RecordedRequest> matching;
    // Works on the copy made by the other overload, which takes the lock itself; m_mutex is not
    // recursive, so locking it here as well would deadlock. Unlike in routes, the method is
    // compared with case and "*" has no special meaning.
    for (const auto &request : requests()) {
        if (request.method == method && request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

int FakeServer::requestCount() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_requests.size());
}

RecordedRequest FakeServer::lastRequest() const
{
    const std::lock_guard lock(m_mutex);
    // Returned by value, because a server thread may change the list as soon as the lock is
    // released.
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.constLast();
}

bool FakeServer::receivedQuery(const QString &rawQuery) const
{
    const std::lock_guard lock(m_mutex);
    return std::any_of(m_requests.cbegin(), m_requests.cend(),
        [&rawQuery](const RecordedRequest &r) { return r.rawQuery == rawQuery; });
}

void FakeServer::clearRequests()
{
    const std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool FakeServer::waitForRequests(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The wait also ends when the server stops, so the count is tested again, still under the
    // lock. With one of two requests in at the stop, the wait succeeds but the result is false.
    return m_changed.wait_for(lock, timeout, [&] {
        return m_requests.size() >= count || m_stopping;
    }) && m_requests.size() >= count;
}

QString FakeServer::refusedOrigin()
{
    // A socket bound but never listening keeps the port taken and refuses every connection.
    static const int port = [] {
        // Runs once per process, so each call gives the same port. Port 0 in the zeroed address
        // lets the system choose, which is why the port is read back afterwards. The descriptor
        // stays open, since closing it would release the port.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
            throw std::runtime_error("fake server: cannot reserve a port");
        }
        return portOf(fd, ::getsockname).value_or(0);
    }();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void FakeServer::handle(const httplib::Request &request, httplib::Response &response,
    const httplib::ContentReader *reader)
{
    RecordedRequest record;
    record.method = QString::fromStdString(request.method);
    // The target is still encoded, while request.path is already decoded. For "/api/a%20b?x=1" the
    // record holds rawPath "/api/a%20b", rawQuery "x=1" and path "/a b".
    const auto target = QByteArray::fromStdString(request.target);
    const auto question = target.indexOf('?');
    record.rawPath = QString::fromUtf8(question < 0 ? target : target.left(question));
    if (question >= 0) {
        const auto rawQuery = target.mid(question + 1);
        record.rawQuery = QString::fromUtf8(rawQuery);
        record.query = parseQuery(rawQuery);
    }
    const auto path = QString::fromStdString(request.path);
    // The slash in the test keeps "/apiary" from being cut, and leaving it out of the cut keeps
    // the leading slash: "/api/orders/5" becomes "/orders/5". A bare "/api" stays as it is.
    record.path = path.startsWith(kMount + u'/') ? path.mid(kMount.size()) : path;
    for (const auto &[name, value] : request.headers) {
        if (!isInjectedHeader(name)) {
            record.headers.append({ QString::fromStdString(name), QString::fromStdString(value) });
        }
    }
    if (reader && request.is_multipart_form_data()) {
        (*reader)(
            [&](const httplib::MultipartFormData &part) {
                // Called at the start of each part. The content follows through the second
                // callback, perhaps in several chunks, and is appended to the part added last.
                record.parts.append(
                    { QString::fromStdString(part.name), QString::fromStdString(part.filename),
                        QString::fromStdString(part.content_type), {} });
                return true;
            },
            [&](const char *data, size_t length) {
                record.parts.last().content.append(data, qsizetype(length));
                return true;
            });
    } else if (reader) {
        (*reader)([&](const char *data, size_t length) {
            record.body.append(data, qsizetype(length));
            return true;
        });
    } else {
        record.body = QByteArray::fromStdString(request.body);
    }
    {
        // Recorded before the handler runs, so a handler that calls waitForRequests counts its own
        // request, and delayed or dropped requests are on record too.
        const std::lock_guard lock(m_mutex);
        m_requests.append(record);
    }
    m_changed.notify_all();

    const FakeReply reply = dispatch(record);
    sleepUnlessStopping(reply.delay);
    if (reply.drop) {
        // Returning alone would let cpp-httplib send a response, so the connection is shut down
        // first. The remote port limits this to the current client; the delay above applies to
        // dropped replies as well.
        shutDownConnections(m_port, request.remote_port);
        return;
    }
    response.status = reply.status;
    for (const auto &[name, value] : reply.headers) {
        response.set_header(name.toStdString(), value.toStdString());
    }
    const auto contentType = reply.contentType.isEmpty() ? std::string("application/octet-stream")
                                                         : reply.contentType.toStdString();
    if (reply.pieces > 1 && !reply.body.isEmpty()) {
        const auto body = std::make_shared<std::string>(reply.body.toStdString());
        // Rounds up so that the pieces cover the whole body: 10 bytes in 4 pieces gives a size of
        // 3, sent as 3, 3, 3 and 1. A short body may need fewer pieces than asked for: 3 bytes in
        // 5 pieces go out as three single bytes.
        const auto pieceSize = (body->size() + size_t(reply.pieces) - 1) / size_t(reply.pieces);
        // cpp-httplib calls the provider after handle has returned, with a growing offset until
        // the full size is sent. The body is therefore held by a shared pointer and the rest
        // captured by value, not by reference to locals.
        response.set_content_provider(body->size(), contentType,
            [this, body, pieceSize, pause = reply.pause](
                size_t offset, size_t, httplib::DataSink &sink) {
                // The first piece goes out at once; the pause falls only between pieces.
                if (offset > 0) {
                    sleepUnlessStopping(pause);
                }
                return sink.write(
                    body->data() + offset, std::min(pieceSize, body->size() - offset));
            });
    } else if (!reply.contentType.isEmpty() || !reply.body.isEmpty()) {
        // Reached with a type or a body, or both; a body without a type gets the fallback type.
        // With neither, nothing is set, so the reply has no Content-Type.
        response.set_content(reply.body.toStdString(), contentType);
    }
}

FakeReply FakeServer::dispatch(const RecordedRequest &request)
{
    // Holding a share of the route lets the lock go before the handler runs. The handler can then
    // call requests() or waitForRequests() without deadlock, and slow handlers do not block other
    // requests.
    std::shared_ptr<Route> route;
    {
        const std::lock_guard lock(m_mutex);
        for (const auto &candidate : m_routes) {
            if (candidate->matches(request)) {
                route = candidate;
                break;
            }
        }
    }
    if (!route) {
        return FakeReply::json({ { "message",
                                   QStringLiteral("No fake route for %1 %2")
                                       .arg(request.method, request.path)
                                       .toStdString() } },
            404);
    }
    // A handler's exception becomes a 500 with its text, so the client under test receives the
    // reason as a reply.
    try {
        return route->handler(request);
    } catch (const std::exception &e) {
        return FakeReply::json(
            { { "message", std::string("Fake handler threw: ") + e.what() } }, 500);
    }
}

void FakeServer::sleepUnlessStopping(std::chrono::milliseconds wait)
{
    if (wait.count() <= 0) {
        return;
    }
    std::unique_lock lock(m_mutex);
    // m_changed is also notified for every new request; the predicate sends the thread back to
    // waiting, so only the stop cuts the sleep short.
    m_changed.wait_for(lock, wait, [&] { return m_stopping; });
}
