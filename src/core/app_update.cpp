#include "core/app_update.h"

#include "core/config.h"
#include "core/delete_later.h"
#include "core/http_transport.h"
#include "core/json.h"
#include "core/open_external.h"

#include <array>
#include <nlohmann/json.hpp>

namespace {

// A manifest names a few versions and addresses; anything near this is not one.
constexpr qint64 kManifestBytes = qint64(1) << 20;

/// The first three numbers of a version (runs of the digits 0 to 9; anything else separates
/// them); nothing when the text is not valid UTF-16 or a number is too large to read.
std::optional<std::array<qint64, 3>> versionNumbers(const QString &version)
{
    // By hand: a regular expression here, run in every session, kept the pattern compiler and
    // its JIT code in memory (some 0.4 MB) for nothing else.
    if (!version.isValidUtf16()) {
        return std::nullopt;
    }
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    std::array<qint64, 3> numbers { 0, 0, 0 };
    std::size_t count = 0;
    for (qsizetype at = 0; at < version.size();) {
        if (!isDigit(version[at])) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < version.size() && isDigit(version[at])) {
            ++at;
        }
        bool ok = false;
        const qint64 number = QStringView(version).sliced(start, at - start).toLongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
        if (count < numbers.size()) {
            numbers[count] = number;
        }
        ++count;
    }
    return numbers;
}

/// The manifest's body; nothing for any failure or a status other than 2xx.
QCoro::Task<std::optional<QByteArray>> fetchManifest(AppUpdate::Options options)
{
    // Let go from the event loop: the reply may still be inside its own signal when this ends.
    const LaterPtr<HttpTransport> transport(
        network_module::transport(HttpTransport::Cookies::kept, nullptr));
    HttpRequest request;
    request.method = "GET";
    request.url = QUrl(options.manifestUrl);
    request.headers
        = { { "Accept", "application/json" }, { "User-Agent", AppConfig::userAgent().toUtf8() },
              { "X-Requested-With", AppConfig::appId().toUtf8() } };
    request.connectTimeout = options.connectTimeout;
    request.receiveTimeout = options.receiveTimeout;
    request.mostBytes = kManifestBytes;

    HttpReply reply = co_await transport->send(std::move(request));
    if (!reply.isSuccess()) {
        co_return std::nullopt;
    }
    co_return std::move(reply.body);
}

/// The offer a manifest makes to this platform; throws for any key of the wrong kind.
std::optional<UpdateOffer> offerIn(const QByteArray &body, const QString &platform)
{
    const JsonDocument manifest = json::parse(body);
    const std::optional<JsonView> platforms
        = json::optionalObject(json::object(manifest), "platforms");
    if (!platforms) {
        return std::nullopt;
    }
    const std::optional<JsonView> entry = json::optionalObject(*platforms, platform.toStdString());
    if (!entry) {
        return std::nullopt;
    }
    const auto version = json::optionalText(*entry, "version");
    const auto address = json::optionalText(*entry, "url");
    if (!version || !address) {
        return std::nullopt;
    }
    const QUrl url(*address, QUrl::StrictMode);
    if (!isWebAddress(url) || !AppUpdate::isNewer(*version)) {
        return std::nullopt;
    }
    return UpdateOffer { *version, url };
}

} // namespace

AppUpdate::Options::Options()
    : manifestUrl(AppConfig::apiBaseUrl() + QStringLiteral("/app/latest"))
    , platform(AppUpdate::platformKey())
{ }

bool AppUpdate::isNewer(const QString &version)
{
    return isNewer(version, AppConfig::version());
}

bool AppUpdate::isNewer(const QString &offered, const QString &current)
{
    const auto offeredNumbers = versionNumbers(offered);
    const auto currentNumbers = versionNumbers(current);
    if (!offeredNumbers || !currentNumbers) {
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if ((*offeredNumbers)[i] != (*currentNumbers)[i]) {
            return (*offeredNumbers)[i] > (*currentNumbers)[i];
        }
    }
    return false;
}

QString AppUpdate::platformKey()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#else
    return QStringLiteral("linux");
#endif
}

QCoro::Task<std::optional<UpdateOffer>> AppUpdate::check(Options options)
{
    try {
        const auto body = co_await fetchManifest(options);
        if (!body) {
            co_return std::nullopt;
        }
        co_return offerIn(*body, options.platform);
    } catch (...) {
        // Nothing about the check is worth the member's attention.
        co_return std::nullopt;
    }
}
