/*
 * Turns a path, query and optional body into one HTTP exchange, and its result into a value or an
 * ApiException. The verb methods go through sendForJson, which decodes the reply, while getBytes
 * keeps it raw; both rely on send, which adds address, token, headers and timeouts. send throws
 * for transport failures and for 5xx, but returns other statuses so that its callers can word the
 * error. Since the client can be destroyed during an await, send checks a QPointer before touching
 * members again.
 */
#include "core/api_client.h"

#include "core/api_exception.h"
#include "core/config.h"
#include "core/http_transport.h"
#include "core/json.h"
#include "core/log.h"
#include "core/storage.h"

#include <QPointer>
#include <QUrl>
#include <memory>
// Builders (%) only here, on the path every request takes, and always into a named QString.
#include <QStringBuilder>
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

// Each list item becomes its own pair: tag with the items "a" and "b c" gives tag=a&tag=b%20c, and
// an empty list adds nothing. Encoding both sides keeps a '&' or '=' inside a value from splitting
// the pairs.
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
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw in the middle of building an error.
    return QString::fromStdString(
        json::tree(item).dump(-1, ' ', false, Json::error_handler_t::replace));
}

// No "errors" object gives nullopt, while a null value keeps its field with an empty list:
// {"email":["Taken"],"age":null} yields email with one message and age with none. Readers must
// therefore allow for empty lists.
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

} // namespace

// --- ApiClient -------------------------------------------------------------------------------

ApiClient::Options::Options()
    : baseUrl(AppConfig::apiBaseUrl())
    , webOrigin(AppConfig::webOrigin())
{ }

// Keeps `tokens` by reference, so the storage must outlive the client.
ApiClient::ApiClient(
    TokenStorage &tokens, std::function<void()> onUnauthorized, Options options, QObject *parent)
    : QObject(parent)
    , m_tokens(tokens)
    , m_onUnauthorized(std::move(onUnauthorized))
    , m_options(std::move(options))
    , m_hidden(std::make_shared<QHash<QString, int>>())
{
    // Tests link the module in and look at the transport before the first request.
    if (network_module::isSettled()) {
        static_cast<void>(transport());
    }
}

ApiClient::~ApiClient() = default;

// A '/' in the value becomes %2F and cannot start a new segment. Dots are left alone by
// percent-encoding, which is why "." and ".." have to be refused here.
QString ApiClient::pathSegment(const QString &value)
{
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String("..")) {
        throw ApiException(QStringLiteral("This item cannot be opened: its reference is invalid."));
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Handles are counted per secret: with two of them for one text, releasing the first lowers the
// count from 2 to 1 and the text stays hidden. The empty text is turned away because it would
// match everywhere in a path.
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
    // Only the path is taken, so the query is left out of the log. It is searched in encoded form,
    // since that is how pathSegment() writes a value into it.
    QString path = url.path(QUrl::FullyEncoded);
    for (auto it = m_hidden->cbegin(); it != m_hidden->cend(); ++it) {
        path.replace(
            QString::fromLatin1(QUrl::toPercentEncoding(it.key())), QStringLiteral("<hidden>"));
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

// Compares scheme, host and port, not the base address's path. The answer decides whether a
// request may carry the token.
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
    // A throwing handler is only logged, so the caller still gets the error for the 401 reply
    // itself.
    try {
        m_onUnauthorized();
    } catch (const std::exception &e) {
        zLog() << "unauthorized handler failed: " << e.what();
    } catch (...) {
        zLog() << "unauthorized handler failed";
    }
}

HttpTransport &ApiClient::transport()
{
    if (!m_transport) {
        m_transport = network_module::transport(HttpTransport::Cookies::dropped, this);
    }
    return *m_transport;
}

QList<std::pair<QByteArray, QByteArray>> ApiClient::headersFor(const QString &token) const
{
    QList<std::pair<QByteArray, QByteArray>> headers {
        { "Accept", "application/json" },
        { "User-Agent",
            QStringLiteral("ZelqaApp/%1 (+%2)")
                .arg(AppConfig::version(), m_options.webOrigin)
                .toUtf8() },
        { "X-Requested-With", AppConfig::appId().toUtf8() },
    };
    if (!token.isEmpty()) {
        headers.emplaceBack("Authorization", "Bearer " + token.toUtf8());
    }
    return headers;
}

// Arguments are taken by value because the coroutine can outlive the caller's expression; `url`
// and `method` below are references into its own `request`.
QCoro::Task<HttpReply> ApiClient::send(QString path, Query query, HttpRequest request)
{
    request.url = resolve(path, query);
    const QUrl &url = request.url;
    const QByteArray &method = request.method;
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

    // An absolute address may point at another host, so the token goes along only to the API's
    // origin. Redirects are then asked to stay on that origin too, to keep the header from
    // travelling further.
    const bool withToken = token && !token->isEmpty() && isApiOrigin(url);
    request.headers = headersFor(withToken ? *token : QString()) + request.headers;
    request.sameOriginRedirects = withToken;
    request.connectTimeout = m_options.connectTimeout;
    request.receiveTimeout = m_options.receiveTimeout;
    // Passed without std::move, since the log lines below still read the address and method from
    // `request`.
    HttpReply reply = co_await transport().send(request);
    if (!self) {
        throw ApiException(kNetworkErrorMessage);
    }

    // Logs the failure and hands the exception back for the calling line to throw. Transport
    // failures leave the status empty, as there is no reply to take it from.
    const auto fail
        = [&](QString message, const QString &reason, std::optional<int> status = std::nullopt) {
              zLog() << method << ' ' << loggedPath(url) << " failed (" << reason << ')';
              return ApiException(std::move(message), status);
          };
    switch (reply.failure) {
    case HttpReply::Failure::none:
        break;
    case HttpReply::Failure::timedOut:
        throw fail(kTimeoutMessage, QStringLiteral("timeout"));
    case HttpReply::Failure::unreachable:
        throw fail(kUnreachableMessage, QStringLiteral("unreachable"));
    case HttpReply::Failure::tooLarge:
        throw fail(kTooLargeMessage, QStringLiteral("reply too large"));
    case HttpReply::Failure::unreadableFile:
        throw fail(QStringLiteral("The file \"%1\" could not be read.").arg(reply.errorText),
            QStringLiteral("unreadable file"));
    case HttpReply::Failure::other:
        throw fail(reply.errorText.isEmpty() ? kNetworkErrorMessage : reply.errorText,
            QStringLiteral("error %1").arg(reply.errorCode));
    }
    // A 502 ends here as "Server error (502)." with its status kept, so the callers see only
    // statuses below 500.
    if (reply.status >= 500) {
        // The body is not read: its "message" is not meant for members.
        throw fail(QStringLiteral("Server error (%1).").arg(reply.status),
            QString::number(reply.status), reply.status);
    }

    // The handler runs first, but the reply is still returned and becomes an ApiException in the
    // caller.
    if (reply.status == 401) {
        notifyUnauthorized();
    }
    // Logged but not thrown: sendForJson still needs the body for the server's message and field
    // errors.
    if (reply.status < 200 || reply.status >= 300) {
        zLog() << method << ' ' << loggedPath(url) << " failed (" << reply.status << ')';
    }
    co_return reply;
}

QCoro::Task<JsonDocument> ApiClient::sendForJson(QString path, Query query, HttpRequest request)
{
    const auto outcome = co_await send(std::move(path), std::move(query), std::move(request));

    JsonDocument decoded;
    // Remembered rather than thrown at once, because an unreadable body is the error only for a
    // 2xx reply; with any other status, that status is what gets reported.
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
    // A 422 with {"message":"Invalid","errors":{"email":["Taken"]}} throws "Invalid" with status
    // 422 and the email entry; without a message text it would read "Request failed (422).".
    auto message = serverMessage(decoded);
    if (message.isEmpty()) {
        message = requestFailed(outcome.status);
    }
    throw ApiException(message, outcome.status, fieldErrors(decoded));
}

namespace {

HttpRequest requestOf(QByteArray method)
{
    HttpRequest request;
    request.method = std::move(method);
    request.mostBytes = kJsonReplyBytes;
    return request;
}

// Builds on the plain request, so the JSON reply cap applies here too. Invalid UTF-8 in the body
// is replaced, where the default handler would throw.
HttpRequest requestOf(QByteArray method, const Json &body)
{
    HttpRequest request = requestOf(std::move(method));
    request.body = HttpRequest::Body::bytes;
    request.bytes
        = QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
    request.headers.emplaceBack("Content-Type", "application/json");
    return request;
}

} // namespace

QCoro::Task<JsonDocument> ApiClient::get(QString path)
{
    return sendForJson(std::move(path), {}, requestOf("GET"));
}

QCoro::Task<JsonDocument> ApiClient::get(QString path, Query query)
{
    return sendForJson(std::move(path), std::move(query), requestOf("GET"));
}

QCoro::Task<JsonDocument> ApiClient::post(QString path)
{
    return sendForJson(std::move(path), {}, requestOf("POST"));
}

QCoro::Task<JsonDocument> ApiClient::post(QString path, Json body)
{
    return sendForJson(std::move(path), {}, requestOf("POST", body));
}

QCoro::Task<JsonDocument> ApiClient::post(QString path, MultipartForm form)
{
    HttpRequest request = requestOf("POST");
    request.body = HttpRequest::Body::multipart;
    request.form = std::move(form);
    return sendForJson(std::move(path), {}, std::move(request));
}

QCoro::Task<JsonDocument> ApiClient::put(QString path, Json body)
{
    return sendForJson(std::move(path), {}, requestOf("PUT", body));
}

QCoro::Task<JsonDocument> ApiClient::del(QString path)
{
    return sendForJson(std::move(path), {}, requestOf("DELETE"));
}

QCoro::Task<JsonDocument> ApiClient::del(QString path, Json body)
{
    return sendForJson(std::move(path), {}, requestOf("DELETE", body));
}

QCoro::Task<QByteArray> ApiClient::getBytes(QString path)
{
    // Named first: g++ 12 destroys a braced temporary inside a co_await twice.
    Query noQuery;
    HttpRequest request = requestOf("GET");
    request.mostBytes = kFileReplyBytes;
    auto outcome = co_await send(std::move(path), std::move(noQuery), std::move(request));
    // The body of a failed download is not read for a message, so a 404 gives "Request failed
    // (404)."; a 5xx has already thrown in send.
    if (outcome.status < 200 || outcome.status >= 300) {
        throw ApiException(requestFailed(outcome.status), outcome.status);
    }
    co_return std::move(outcome.body);
}
