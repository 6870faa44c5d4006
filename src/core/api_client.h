#pragma once

#include "core/json_fwd.h"
#include "core/multipart_form.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

class HttpTransport;
struct HttpReply;
struct HttpRequest;
class QUrl;
class TokenStorage;

/// The one HTTP client of the platform's JSON API.
///
/// Every operation reads the token before the request, decodes the reply (JSON bodies through
/// json::parse, other bodies as a text, an empty body as null) and fails with ApiException.
class ApiClient : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        Options();
        /// Paths are appended to this address.
        QString baseUrl;
        /// Named in the User-Agent.
        QString webOrigin;
        /// Until the request is on the wire (no separate setting exists in Qt).
        std::chrono::milliseconds connectTimeout { std::chrono::seconds(15) };
        /// Longest silence between received bytes once the request is sent.
        std::chrono::milliseconds receiveTimeout { std::chrono::seconds(20) };
    };

    /// A list of texts becomes repeated keys.
    using QueryValue = std::variant<QString, qint64, QStringList>;
    /// Sent in this order; keys and values are percent-encoded in full.
    using Query = QList<std::pair<QString, QueryValue>>;

    ApiClient(TokenStorage &tokens, std::function<void()> onUnauthorized, Options options = {},
        QObject *parent = nullptr);
    ~ApiClient() override;

    // `path` begins with "/" and is appended to the base address; an absolute http(s) address
    // (from a reply) is used as it is and gets the token only when it is on the API's origin.
    QCoro::Task<JsonDocument> get(QString path);
    QCoro::Task<JsonDocument> get(QString path, Query query);
    QCoro::Task<JsonDocument> post(QString path);
    QCoro::Task<JsonDocument> post(QString path, Json body);
    QCoro::Task<JsonDocument> post(QString path, MultipartForm form);
    QCoro::Task<JsonDocument> put(QString path, Json body);
    QCoro::Task<JsonDocument> del(QString path);
    QCoro::Task<JsonDocument> del(QString path, Json body);
    /// Raw bytes (attachments, receipts); a non-2xx reply fails with "Request failed (N)."
    QCoro::Task<QByteArray> getBytes(QString path);

    /// Percent-encodes a value from a reply (slug, id) as exactly one path segment.
    /// Throws ApiException for "", "." and "..", which would change the path.
    [[nodiscard]] static QString pathSegment(const QString &value);

    [[nodiscard]] const Options &options() const { return m_options; }

    /// While the handle lives, a path in the log shows `secret` (an upload token in it) as
    /// "<hidden>".
    [[nodiscard]] std::shared_ptr<void> hideInLogs(const QString &secret);

private:
    /// `request` brings its method, body and reply size cap; the rest is filled in here.
    QCoro::Task<HttpReply> send(QString path, Query query, HttpRequest request);
    QCoro::Task<JsonDocument> sendForJson(QString path, Query query, HttpRequest request);
    [[nodiscard]] QList<std::pair<QByteArray, QByteArray>> headersFor(const QString &token) const;
    /// Made on the first request, unless the network module is at hand already.
    [[nodiscard]] HttpTransport &transport();
    [[nodiscard]] QUrl resolve(const QString &path, const Query &query) const;
    [[nodiscard]] bool isApiOrigin(const QUrl &url) const;
    /// `url`'s path as the log shows it.
    [[nodiscard]] QString loggedPath(const QUrl &url) const;
    void notifyUnauthorized();

    TokenStorage &m_tokens;
    std::function<void()> m_onUnauthorized;
    Options m_options;
    HttpTransport *m_transport = nullptr;
    /// Secrets kept out of the log, with how many handles hide each.
    std::shared_ptr<QHash<QString, int>> m_hidden;
};

template <typename T> class ServiceProvider;
template <typename T> class StateProvider;

/// The one API client of the process.
extern const ServiceProvider<ApiClient> apiClientProvider;
/// Goes up by one for every reply with status 401; the session controller listens to it.
extern const StateProvider<int> unauthorizedSignalProvider;
