/*
 * Lets through only https and wss addresses that have a host; a plain ws one gives nothing, even
 * for this machine.
 */
#include "core/media/media_address.h"

#include <QUrl>

std::optional<QString> mediaServerAddress(const QString &serverUrl)
{
    QUrl url(serverUrl.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    // QUrl writes schemes in lower case.
    if (url.scheme() == u"https") {
        url.setScheme(QStringLiteral("wss"));
    } else if (url.scheme() != u"wss") {
        return std::nullopt;
    }
    return url.toString(QUrl::FullyEncoded);
}
