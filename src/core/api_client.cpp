#include "core/api_client.h"

#include "core/api_exception.h"
#include "core/await_signal.h"
#include "core/config.h"
#include "core/json.h"
#include "core/log.h"
#include "core/reply_limit.h"
#include "core/storage.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

const auto kTimeoutMessage = QStringLiteral("The server took too long to respond.");
const auto kUnreachableMessage = QStringLiteral("Cannot reach the server. Check your connection.");
const auto kNetworkErrorMessage = QStringLiteral("Network error.");
const auto kUnreadableMessage = QStringLiteral("The server sent a reply the app could not read.");
const auto kTooLargeMessage = QStringLiteral("The server's reply is too large.");
// The largest bodies read: JSON replies (lists, details, actions), and files through getBytes
// (attachments of up to 60 MB, receipts).
constexpr qint64 kJsonReplyBytes = qint64(16) << 20;
constexpr qint64 kFileReplyBytes = qint64(128) << 20;

QString requestFailed(int status)
{
    return QStringLiteral("Request failed (%1).").arg(status);
}

bool isAbsoluteHttp(const QString &path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

int effectivePort(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

QByteArray encodeQuery(const ApiClient::Query &query)
{
    QByteArrayList pairs;
    for (const auto &[key, value] : query) {
        const auto encodedKey = QUrl::toPercentEncoding(key);
        const auto add = [&](const QString &text) {
            pairs.append(encodedKey + '=' + QUrl::toPercentEncoding(text));
        };
        if (const auto *text = std::get_if<QString>(&value)) {
            add(*text);
        } else if (const auto *number = std::get_if<qint64>(&value)) {
            add(QString::number(*number));
        } else {
            for (const auto &item : std::get<QStringList>(value)) {
                add(item);
            }
        }
    }
    return pairs.join('&');
}

bool isJsonContentType(const QByteArray &contentType)
{
    const auto mime = contentType.split(';').constFirst().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

/// The text form of a field error item: texts as they are, anything else as JSON.
QString itemText(JsonView item)
{
    if (item.isText()) {
        const std::string_view text = item.text();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return QString::fromStdString(
        json::tree(item).dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<FieldErrors> fieldErrors(JsonView body)
{
    const std::optional<JsonView> found = body.find("errors");
    if (!found || !found->isObject()) {
        return std::nullopt;
    }
    FieldErrors errors;
    for (const auto &[field, value] : found->members()) {
        QStringList messages;
        if (value.isList()) {
            for (const JsonView item : value.entries()) {
                messages.append(itemText(item));
            }
        } else if (!value.isNull()) {
            // Not the documented shape, but still worth showing under the field.
            messages.append(itemText(value));
        }
        errors.append({ QString::fromUtf8(field.data(), qsizetype(field.size())), messages });
    }
    return errors;
}

QString serverMessage(JsonView body)
{
    const std::optional<JsonView> message = body.find("message");
    if (message && message->isText()) {
        const std::string_view text = message->text();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return {};
}

/// A quoted Content-Disposition parameter, escaped the way browsers do.
QByteArray quotedParameter(const QString &value)
{
    auto bytes = value.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

QString guessContentType(const QString &fileName)
{
    return QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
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
        // The reply as context: the network manager may delete it first (client torn down).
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
    explicit ReplyHandle(QNetworkReply *reply) : m_reply(reply) { }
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
    QNetworkReply &operator*() const { return *m_reply; }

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
            const auto type
                = part.contentType.isEmpty() ? guessContentType(part.fileName) : part.contentType;
            httpPart.setHeader(QNetworkRequest::ContentTypeHeader, type.toUtf8());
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

/// The failure of a reply that is not delivered to the caller (no complete reply, or a
/// status of 500 or more), with a short reason for the log; nothing for a delivered reply.
std::optional<std::pair<ApiException, QString>> transportFailure(
    const QNetworkReply &reply, int status, bool timedOut)
{
    const auto error = reply.error();
    // Errors Qt derives from a status are left to the status rules; the network-layer and
    // proxy ranges mean no complete reply arrived.
    const bool noCompleteReply
        = error != QNetworkReply::NoError && error <= QNetworkReply::UnknownProxyError;
    const bool truncatedSuccess = error != QNetworkReply::NoError && status >= 200 && status < 300;
    if (!noCompleteReply && !truncatedSuccess && status > 0 && status < 500) {
        return std::nullopt;
    }

    switch (error) {
    case QNetworkReply::OperationCanceledError:
        if (!timedOut) {
            break;
        }
        [[fallthrough]];
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return std::pair { ApiException(kTimeoutMessage), QStringLiteral("timeout") };
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return std::pair { ApiException(kUnreachableMessage), QStringLiteral("unreachable") };
    default:
        break;
    }
    if (!noCompleteReply && status >= 500) {
        // The body is not read: its "message" is not meant for members.
        return std::pair { ApiException(QStringLiteral("Server error (%1).").arg(status), status),
            QString::number(status) };
    }
    const auto text = reply.errorString();
    return std::pair { ApiException(text.isEmpty() ? kNetworkErrorMessage : text),
        QStringLiteral("error %1").arg(int(error)) };
}

} // namespace

// --- MultipartForm ---------------------------------------------------------------------------

MultipartForm &MultipartForm::addField(const QString &name, const QString &value)
{
    Part part;
    part.name = name;
    part.value = value;
    m_parts.append(std::move(part));
    return *this;
}

MultipartForm &MultipartForm::addFile(
    const QString &name, const QString &path, const QString &contentType)
{
    Part part;
    part.kind = Part::Kind::File;
    part.name = name;
    part.filePath = path;
    part.fileName = QFileInfo(path).fileName();
    part.contentType = contentType;
    m_parts.append(std::move(part));
    return *this;
}

MultipartForm &MultipartForm::addBytes(const QString &name, const QByteArray &bytes,
    const QString &fileName, const QString &contentType)
{
    Part part;
    part.kind = Part::Kind::Bytes;
    part.name = name;
    part.bytes = bytes;
    part.fileName = fileName;
    part.contentType = contentType;
    m_parts.append(std::move(part));
    return *this;
}

MultipartForm &MultipartForm::onProgress(Progress progress)
{
    m_progress = std::move(progress);
    return *this;
}

// --- ApiClient -------------------------------------------------------------------------------

struct ApiClient::Body
{
    enum class Kind { None, Json, Multipart } kind = Kind::None;
    QByteArray json;
    MultipartForm form;
    /// The reply's body may be no larger.
    qint64 mostBytes = kJsonReplyBytes;
};

/// A delivered reply (status below 500).
struct ApiClient::Outcome
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

ApiClient::Options::Options()
    : baseUrl(AppConfig::apiBaseUrl())
    , webOrigin(AppConfig::webOrigin())
{ }

ApiClient::ApiClient(
    TokenStorage &tokens, std::function<void()> onUnauthorized, Options options, QObject *parent)
    : QObject(parent)
    , m_tokens(tokens)
    , m_onUnauthorized(std::move(onUnauthorized))
    , m_options(std::move(options))
    , m_network(new QNetworkAccessManager(this))
    , m_hidden(std::make_shared<QHash<QString, int>>())
{
    m_network->setCookieJar(new NoCookieJar(m_network));
}

ApiClient::~ApiClient() = default;

QString ApiClient::pathSegment(const QString &value)
{
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String("..")) {
        throw ApiException(QStringLiteral("This item cannot be opened: its reference is invalid."));
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

std::shared_ptr<void> ApiClient::hideInLogs(const QString &secret)
{
    if (secret.isEmpty()) {
        return {};
    }
    ++(*m_hidden)[secret];
    // The handle may outlive the client (a discard still under way), so it holds the list.
    return std::shared_ptr<void>(nullptr, [hidden = m_hidden, secret](void *) {
        if (--(*hidden)[secret] <= 0) {
            hidden->remove(secret);
        }
    });
}

QString ApiClient::loggedPath(const QUrl &url) const
{
    QString path = url.path(QUrl::FullyEncoded);
    for (auto it = m_hidden->cbegin(); it != m_hidden->cend(); ++it) {
        path.replace(QString::fromLatin1(QUrl::toPercentEncoding(it.key())),
            QStringLiteral("<hidden>"));
    }
    return path;
}

QUrl ApiClient::resolve(const QString &path, const Query &query) const
{
    QString address;
    if (isAbsoluteHttp(path)) {
        address = path;
    } else {
        // Appending (never resolving) keeps every relative path on the API's origin.
        address
            = m_options.baseUrl % (path.startsWith(u'/') ? QString() : QStringLiteral("/")) % path;
    }
    if (!query.isEmpty()) {
        address += (address.contains(u'?') ? u'&' : u'?') + QString::fromLatin1(encodeQuery(query));
    }
    return QUrl(address, QUrl::TolerantMode);
}

bool ApiClient::isApiOrigin(const QUrl &url) const
{
    const QUrl base(m_options.baseUrl);
    return url.scheme() == base.scheme() && url.host() == base.host()
        && effectivePort(url) == effectivePort(base);
}

void ApiClient::notifyUnauthorized()
{
    if (!m_onUnauthorized) {
        return;
    }
    try {
        m_onUnauthorized();
    } catch (const std::exception &e) {
        zLog() << "unauthorized handler failed: " << e.what();
    } catch (...) {
        zLog() << "unauthorized handler failed";
    }
}

QNetworkRequest ApiClient::makeRequest(const QUrl &url, const std::optional<QString> &token) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::UserAgentHeader,
        QStringLiteral("ZelqaApp/%1 (+%2)").arg(AppConfig::version(), m_options.webOrigin));
    request.setRawHeader("X-Requested-With", AppConfig::appId().toUtf8());
    const bool withToken = token && !token->isEmpty() && isApiOrigin(url);
    if (withToken) {
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    }
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
        withToken ? QNetworkRequest::SameOriginRedirectPolicy
                  : QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

QNetworkReply *ApiClient::issue(const QByteArray &method, QNetworkRequest request, const Body &body)
{
    switch (body.kind) {
    case Body::Kind::None:
        if (method == "GET") {
            return m_network->get(request);
        }
        if (method == "DELETE") {
            return m_network->deleteResource(request);
        }
        // An empty body still gets "Content-Length: 0", which some servers insist on.
        return issueWithData(*m_network, request, method, QByteArray());
    case Body::Kind::Json:
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        return issueWithData(*m_network, request, method, body.json);
    case Body::Kind::Multipart:
        break;
    }

    QString unreadable;
    auto multipart = buildMultipart(body.form, unreadable);
    if (!multipart) {
        throw ApiException(QStringLiteral("The file \"%1\" could not be read.").arg(unreadable));
    }
    auto *reply = method == "POST" ? m_network->post(request, multipart.get())
                                   : m_network->sendCustomRequest(request, method, multipart.get());
    multipart.release()->setParent(reply);
    if (const auto &progress = body.form.progress()) {
        connect(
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

QCoro::Task<ApiClient::Outcome> ApiClient::send(
    QByteArray method, QString path, Query query, Body body)
{
    const QUrl url = resolve(path, query);
    if (!url.isValid()) {
        throw ApiException(kNetworkErrorMessage);
    }

    // The client goes with its container; a request under way then ends with an error.
    const QPointer<ApiClient> self(this);
    std::optional<QString> token;
    try {
        token = co_await m_tokens.read();
    } catch (...) {
        // The request goes out without a token rather than not at all.
    }
    if (!self) {
        throw ApiException(kNetworkErrorMessage);
    }

    QNetworkReply *issued = nullptr;
    try {
        issued = issue(method, makeRequest(url, token), body);
    } catch (const ApiException &) {
        zLog() << method << ' ' << loggedPath(url) << " failed (unreadable file)";
        throw;
    }
    const ReplyHandle reply(issued);
    limitReplySize(issued, body.mostBytes);

    bool timedOut = false;
    {
        const Watchdog watchdog(reply.get(), m_options.connectTimeout, m_options.receiveTimeout);
        // Also ends when the network manager deletes the reply unfinished.
        if (!reply->isFinished()) {
            co_await awaitSignal(reply.get(), &QNetworkReply::finished);
        }
        timedOut = watchdog.expired();
    }
    if (!self || !reply.get()) {
        throw ApiException(kNetworkErrorMessage);
    }
    if (replySizePassed(*reply)) {
        zLog() << method << ' ' << loggedPath(url) << " failed (reply too large)";
        throw ApiException(kTooLargeMessage);
    }

    const auto statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (auto failure = transportFailure(*reply, status, timedOut)) {
        zLog() << method << ' ' << loggedPath(url) << " failed (" << failure->second << ')';
        throw std::move(failure->first);
    }

    if (status == 401) {
        notifyUnauthorized();
    }
    if (status < 200 || status >= 300) {
        zLog() << method << ' ' << loggedPath(url) << " failed (" << status << ')';
    }
    Outcome outcome;
    outcome.status = status;
    outcome.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    outcome.body = reply->readAll();
    co_return outcome;
}

QCoro::Task<JsonDocument> ApiClient::sendForJson(QByteArray method, QString path, Query query, Body body)
{
    const auto outcome
        = co_await send(std::move(method), std::move(path), std::move(query), std::move(body));

    JsonDocument decoded;
    bool readable = true;
    if (!outcome.body.isEmpty()) {
        if (isJsonContentType(outcome.contentType)) {
            try {
                decoded = json::parse(outcome.body);
            } catch (const JsonParseError &) {
                readable = false;
            }
        } else {
            // Through QString so invalid UTF-8 cannot make the Json value unprintable.
            decoded = JsonDocument(Json(QString::fromUtf8(outcome.body).toStdString()));
        }
    }

    if (outcome.status >= 200 && outcome.status < 300) {
        if (!readable) {
            throw ApiException(kUnreadableMessage, outcome.status);
        }
        co_return decoded;
    }
    auto message = serverMessage(decoded);
    if (message.isEmpty()) {
        message = requestFailed(outcome.status);
    }
    throw ApiException(message, outcome.status, fieldErrors(decoded));
}

QCoro::Task<JsonDocument> ApiClient::get(QString path)
{
    return sendForJson("GET", std::move(path), {}, Body {});
}

QCoro::Task<JsonDocument> ApiClient::get(QString path, Query query)
{
    return sendForJson("GET", std::move(path), std::move(query), Body {});
}

QCoro::Task<JsonDocument> ApiClient::post(QString path)
{
    return sendForJson("POST", std::move(path), {}, Body {});
}

namespace {
QByteArray serialize(const Json &body)
{
    return QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
}
} // namespace

QCoro::Task<JsonDocument> ApiClient::post(QString path, Json body)
{
    return sendForJson("POST", std::move(path), {}, Body { Body::Kind::Json, serialize(body), {} });
}

QCoro::Task<JsonDocument> ApiClient::post(QString path, MultipartForm form)
{
    return sendForJson(
        "POST", std::move(path), {}, Body { Body::Kind::Multipart, {}, std::move(form) });
}

QCoro::Task<JsonDocument> ApiClient::put(QString path, Json body)
{
    return sendForJson("PUT", std::move(path), {}, Body { Body::Kind::Json, serialize(body), {} });
}

QCoro::Task<JsonDocument> ApiClient::del(QString path)
{
    return sendForJson("DELETE", std::move(path), {}, Body {});
}

QCoro::Task<JsonDocument> ApiClient::del(QString path, Json body)
{
    return sendForJson(
        "DELETE", std::move(path), {}, Body { Body::Kind::Json, serialize(body), {} });
}

QCoro::Task<QByteArray> ApiClient::getBytes(QString path)
{
    // Named first: g++ 12 destroys a braced temporary inside a co_await twice.
    Query noQuery;
    Body noBody;
    noBody.mostBytes = kFileReplyBytes;
    auto outcome = co_await send("GET", std::move(path), std::move(noQuery), std::move(noBody));
    if (outcome.status < 200 || outcome.status >= 300) {
        throw ApiException(requestFailed(outcome.status), outcome.status);
    }
    co_return std::move(outcome.body);
}
