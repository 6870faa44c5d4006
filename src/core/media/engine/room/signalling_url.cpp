#include "core/media/engine/room/signalling_url.h"

#include <QHostAddress>
#include <QUrl>

namespace media_engine {

std::optional<QString> signallingUrl(const QString &serverUrl, bool allowPlainLoopback)
{
    QUrl url(serverUrl.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        url.setScheme(QStringLiteral("wss"));
    } else if (scheme == QLatin1String("ws")) {
        const QString host = url.host();
        const bool loopback = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            || QHostAddress(host).isLoopback();
        if (!allowPlainLoopback || !loopback) {
            return std::nullopt;
        }
    } else if (scheme != QLatin1String("wss")) {
        return std::nullopt;
    }
    return url.toString(QUrl::FullyEncoded);
}

QString loggableUrl(const QString &url)
{
    return QUrl(url).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace media_engine
