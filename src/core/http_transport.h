#pragma once

// HTTP goes through the network module (Qt Network and what it links: Kerberos, the proxy and
// resolver libraries), loaded on the first request: a window that makes none starts without it.

#include "core/multipart_form.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <utility>

/// One request as it goes on the wire.
struct HttpRequest
{
    enum class Body { none, bytes, multipart };

    QByteArray method;
    QUrl url;
    /// Raw headers, in this order.
    QList<std::pair<QByteArray, QByteArray>> headers;
    Body body = Body::none;
    QByteArray bytes;
    MultipartForm form;
    /// Only redirects to the same origin; otherwise none from https to http.
    bool sameOriginRedirects = false;
    /// Until the request is on the wire, then the longest silence between signs of life.
    std::chrono::milliseconds connectTimeout { std::chrono::seconds(15) };
    std::chrono::milliseconds receiveTimeout { std::chrono::seconds(20) };
    /// The reply's body may be no larger.
    qint64 mostBytes = 0;
};

/// What came back: a reply with its status, or the failure that kept it from arriving whole.
struct HttpReply
{
    enum class Failure { none, timedOut, unreachable, tooLarge, unreadableFile, other };

    Failure failure = Failure::none;
    /// other: the network's own words (may be empty); unreadableFile: the file's name.
    QString errorText;
    /// other: the network's error code, for the log.
    int errorCode = 0;
    int status = 0;
    QByteArray contentType;
    QByteArray body;

    [[nodiscard]] bool isSuccess() const
    {
        return failure == Failure::none && status >= 200 && status < 300;
    }
};

/// Sends requests; what it has under way ends (as a failure) when it goes.
class HttpTransport : public QObject
{
public:
    /// Whether cookies a server sets are sent back later.
    enum class Cookies { kept, dropped };

    using QObject::QObject;
    /// Never throws.
    virtual QCoro::Task<HttpReply> send(HttpRequest request) = 0;
};

struct NetworkModule
{
    HttpTransport *(*transport)(HttpTransport::Cookies cookies, QObject *parent);
    bool (*isLoopbackHost)(const QString &host);
};

namespace network_module {

/// The module, loaded on the first call; nullptr when it cannot be loaded (logged once).
[[nodiscard]] const NetworkModule *get();

/// Whether get() answers without loading anything.
[[nodiscard]] bool isSettled();

/// Uses `linked` instead of loading the module: for programs that link its parts in (tests).
void useLinked(const NetworkModule *linked);

/// A transport of the module, or one that fails every request like a network failure when the
/// module cannot be loaded.
[[nodiscard]] HttpTransport *transport(HttpTransport::Cookies cookies, QObject *parent);

} // namespace network_module

/// The module's entry, defined by the module's parts.
extern "C" const NetworkModule *zelqa_network_module();
