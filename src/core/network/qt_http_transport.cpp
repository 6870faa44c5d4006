#include "core/network/qt_http_transport.h"

#include "core/await_signal.h"
#include "core/log.h"
#include "core/network/reply_limit.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {

/// A quoted Content-Disposition parameter, escaped the way browsers do.
QByteArray quotedParameter(const QString &value)
{
    auto bytes = value.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

/// Keeps no cookies: the bearer token is the only credential, and a sign-out must end the session.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

/// Aborts a reply that takes too long: first to get the request out (connect, TLS, send),
/// then between any two signs of life (bytes received, upload progress).
class Watchdog : public QObject
{
public:
    Watchdog(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
        std::chrono::milliseconds receiveTimeout)
        : m_connectTimeout(connectTimeout)
        , m_receiveTimeout(receiveTimeout)
    {
        m_timer.setSingleShot(true);
        // The reply as context: the network manager may delete it first (transport torn down).
        connect(&m_timer, &QTimer::timeout, reply, [this, reply] {
            m_expired = true;
            // Queued: the awaiting coroutine resumes on `finished` and destroys this watchdog.
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        });
        const auto alive = [this] { m_timer.start(m_receiveTimeout); };
        connect(reply, &QNetworkReply::requestSent, this, alive);
        connect(reply, &QNetworkReply::metaDataChanged, this, alive);
        connect(reply, &QNetworkReply::readyRead, this, alive);
        connect(reply, &QNetworkReply::downloadProgress, this, alive);
#if QT_CONFIG(ssl)
        connect(reply, &QNetworkReply::encrypted, this, alive);
#endif
        connect(reply, &QNetworkReply::uploadProgress, this, [alive](qint64 sent, qint64) {
            if (sent > 0) {
                alive();
            }
        });
        // A followed redirect may need a new connection.
        connect(
            reply, &QNetworkReply::redirected, this, [this] { m_timer.start(m_connectTimeout); });
        m_timer.start(m_connectTimeout);
    }

    [[nodiscard]] bool expired() const
    {
        return m_expired;
    }

private:
    QTimer m_timer;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_receiveTimeout;
    bool m_expired = false;
};

/// Owns a reply unless its network manager deletes it first.
class ReplyHandle
{
public:
    explicit ReplyHandle(QNetworkReply *reply)
        : m_reply(reply)
    { }
    ReplyHandle(const ReplyHandle &) = delete;
    ReplyHandle &operator=(const ReplyHandle &) = delete;
    ~ReplyHandle()
    {
        if (m_reply) {
            m_reply->deleteLater();
        }
    }
    [[nodiscard]] QNetworkReply *get() const { return m_reply.data(); }
    QNetworkReply *operator->() const { return m_reply.data(); }

private:
    QPointer<QNetworkReply> m_reply;
};

QNetworkReply *issueWithData(QNetworkAccessManager &network, const QNetworkRequest &request,
    const QByteArray &method, const QByteArray &data)
{
    if (method == "POST") {
        return network.post(request, data);
    }
    if (method == "PUT") {
        return network.put(request, data);
    }
    return network.sendCustomRequest(request, method, data);
}

/// Null when a file cannot be opened; `unreadable` then names it.
std::unique_ptr<QHttpMultiPart> buildMultipart(const MultipartForm &form, QString &unreadable)
{
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto &part : form.parts()) {
        QHttpPart httpPart;
        QByteArray disposition = "form-data; name=" + quotedParameter(part.name);
        if (part.kind == MultipartForm::Part::Kind::Field) {
            httpPart.setBody(part.value.toUtf8());
        } else {
            disposition += "; filename=" + quotedParameter(part.fileName);
            // The type is the one the part was made with: the form decides it, not the wire.
            if (!part.contentType.isEmpty()) {
                httpPart.setHeader(QNetworkRequest::ContentTypeHeader, part.contentType.toUtf8());
            }
            if (part.kind == MultipartForm::Part::Kind::File) {
                auto *file = new QFile(part.filePath, multipart.get());
                if (!file->open(QIODevice::ReadOnly)) {
                    unreadable = part.fileName;
                    return nullptr;
                }
                httpPart.setBodyDevice(file);
            } else {
                httpPart.setBody(part.bytes);
            }
        }
        httpPart.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        multipart->append(httpPart);
    }
    return multipart;
}

/// Null when a file of a multipart body cannot be opened; `unreadable` then names it.
QNetworkReply *issue(QNetworkAccessManager &network, const HttpRequest &request,
    const QNetworkRequest &wire, QString &unreadable)
{
    switch (request.body) {
    case HttpRequest::Body::none:
        if (request.method == "GET") {
            return network.get(wire);
        }
        if (request.method == "DELETE") {
            return network.deleteResource(wire);
        }
        // An empty body still gets "Content-Length: 0", which some servers insist on.
        return issueWithData(network, wire, request.method, QByteArray());
    case HttpRequest::Body::bytes:
        return issueWithData(network, wire, request.method, request.bytes);
    case HttpRequest::Body::multipart:
        break;
    }

    auto multipart = buildMultipart(request.form, unreadable);
    if (!multipart) {
        return nullptr;
    }
    auto *reply = request.method == "POST"
        ? network.post(wire, multipart.get())
        : network.sendCustomRequest(wire, request.method, multipart.get());
    multipart.release()->setParent(reply);
    if (const auto &progress = request.form.progress()) {
        QObject::connect(
            reply, &QNetworkReply::uploadProgress, reply, [progress](qint64 sent, qint64 total) {
                // Qt reports (0, 0) once the upload is over.
                if (total <= 0) {
                    return;
                }
                try {
                    progress(sent, total);
                } catch (...) {
                    zLog() << "upload progress handler failed";
                }
            });
    }
    return reply;
}

/// Fills in why a reply did not arrive whole: no complete reply, a cut-off success, or no
/// status at all. Statuses Qt turns into errors are left to the caller's status rules.
void describeFailure(HttpReply &outcome, const QNetworkReply &reply, bool timedOut)
{
    const auto error = reply.error();
    // The network-layer and proxy ranges mean no complete reply arrived.
    const bool noCompleteReply
        = error != QNetworkReply::NoError && error <= QNetworkReply::UnknownProxyError;
    const bool truncatedSuccess
        = error != QNetworkReply::NoError && outcome.status >= 200 && outcome.status < 300;
    if (!noCompleteReply && !truncatedSuccess && outcome.status > 0) {
        return;
    }

    switch (error) {
    case QNetworkReply::OperationCanceledError:
        if (!timedOut) {
            break;
        }
        [[fallthrough]];
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        outcome.failure = HttpReply::Failure::timedOut;
        return;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        outcome.failure = HttpReply::Failure::unreachable;
        return;
    default:
        break;
    }
    outcome.failure = HttpReply::Failure::other;
    outcome.errorText = reply.errorString();
    outcome.errorCode = int(error);
}

HttpReply failed(HttpReply::Failure failure, QString text = {})
{
    HttpReply reply;
    reply.failure = failure;
    reply.errorText = std::move(text);
    return reply;
}

} // namespace

QtHttpTransport::QtHttpTransport(Cookies cookies, QObject *parent)
    : HttpTransport(parent)
    , m_network(new QNetworkAccessManager(this))
{
    if (cookies == Cookies::dropped) {
        m_network->setCookieJar(new NoCookieJar(m_network));
    }
}

QCoro::Task<HttpReply> QtHttpTransport::send(HttpRequest request)
{
    QNetworkRequest wire(request.url);
    for (const auto &[name, value] : request.headers) {
        wire.setRawHeader(name, value);
    }
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
        request.sameOriginRedirects ? QNetworkRequest::SameOriginRedirectPolicy
                                    : QNetworkRequest::NoLessSafeRedirectPolicy);

    QString unreadable;
    QNetworkReply *issued = issue(*m_network, request, wire, unreadable);
    if (!issued) {
        co_return failed(HttpReply::Failure::unreadableFile, unreadable);
    }
    // The transport may go while the reply is under way; its manager then deletes the reply.
    const QPointer<QtHttpTransport> self(this);
    const ReplyHandle reply(issued);
    limitReplySize(issued, request.mostBytes);

    bool timedOut = false;
    {
        const Watchdog watchdog(reply.get(), request.connectTimeout, request.receiveTimeout);
        // Also ends when the network manager deletes the reply unfinished.
        if (!reply->isFinished()) {
            co_await awaitSignal(reply.get(), &QNetworkReply::finished);
        }
        timedOut = watchdog.expired();
    }
    if (!self || !reply.get()) {
        co_return failed(HttpReply::Failure::other);
    }
    if (replySizePassed(*reply.get())) {
        co_return failed(HttpReply::Failure::tooLarge);
    }

    HttpReply outcome;
    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    outcome.status = status.isValid() ? status.toInt() : 0;
    describeFailure(outcome, *reply.get(), timedOut);
    if (outcome.failure == HttpReply::Failure::none) {
        outcome.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        outcome.body = reply->readAll();
    }
    co_return outcome;
}
