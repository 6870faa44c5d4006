#pragma once

#include "core/json_fwd.h"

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

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;
class TokenStorage;

/// A multipart/form-data body: text fields, local files and byte chunks, sent in the order added.
class MultipartForm
{
public:
    /// Called on the UI thread as the body goes out; `total` is always above zero.
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    struct Part
    {
        QString name;
        QString value; // a text field
        QString filePath; // a file read from disk when the request is sent
        QByteArray bytes; // a byte chunk
        QString fileName; // for files and chunks
        QString contentType; // for files and chunks; guessed from the name when empty
        enum class Kind { Field, File, Bytes } kind = Kind::Field;
    };

    MultipartForm &addField(const QString &name, const QString &value);
    /// The part's file name is the base name of `path`.
    MultipartForm &addFile(
        const QString &name, const QString &path, const QString &contentType = {});
    MultipartForm &addBytes(const QString &name, const QByteArray &bytes, const QString &fileName,
        const QString &contentType = {});
    MultipartForm &onProgress(Progress progress);

    [[nodiscard]] const QList<Part> &parts() const { return m_parts; }
    [[nodiscard]] const Progress &progress() const { return m_progress; }

private:
    QList<Part> m_parts;
    Progress m_progress;
};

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
    struct Outcome;
    struct Body;

    QCoro::Task<Outcome> send(QByteArray method, QString path, Query query, Body body);
    [[nodiscard]] QNetworkRequest makeRequest(
        const QUrl &url, const std::optional<QString> &token) const;
    /// Throws ApiException when a file of a multipart body cannot be read.
    QNetworkReply *issue(const QByteArray &method, QNetworkRequest request, const Body &body);
    QCoro::Task<JsonDocument> sendForJson(QByteArray method, QString path, Query query, Body body);
    [[nodiscard]] QUrl resolve(const QString &path, const Query &query) const;
    [[nodiscard]] bool isApiOrigin(const QUrl &url) const;
    /// `url`'s path as the log shows it.
    [[nodiscard]] QString loggedPath(const QUrl &url) const;
    void notifyUnauthorized();

    TokenStorage &m_tokens;
    std::function<void()> m_onUnauthorized;
    Options m_options;
    QNetworkAccessManager *m_network;
    /// Secrets kept out of the log, with how many handles hide each.
    std::shared_ptr<QHash<QString, int>> m_hidden;
};

template <typename T> class ServiceProvider;
template <typename T> class StateProvider;

/// The one API client of the process.
extern const ServiceProvider<ApiClient> apiClientProvider;
/// Goes up by one for every reply with status 401; the session controller listens to it.
extern const StateProvider<int> unauthorizedSignalProvider;
