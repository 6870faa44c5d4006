#include "core/media/engine/ffi/scrub.h"

#include <QRegularExpression>

namespace media_engine {

QString scrubMediaText(QString text, const QStringList &secrets)
{
    for (const QString &secret : secrets) {
        if (!secret.isEmpty()) {
            text.replace(secret, QStringLiteral("<secret>"));
        }
    }
    // The signalling address carries the token in its query.
    static const QRegularExpression addressQuery(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.-]*://[^\s?#"'<>]*)[?#][^\s"'<>]*)"));
    text.replace(addressQuery, QStringLiteral("\\1"));
    static const QRegularExpression tokenParameter(
        QStringLiteral(R"(((?:access_)?token|password|credential)=[^\s&"'<>]*)"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(tokenParameter, QStringLiteral("\\1=<secret>"));
    // A signed web token: three base64url parts, the first a JSON object.
    static const QRegularExpression webToken(
        QStringLiteral(R"(eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)"));
    text.replace(webToken, QStringLiteral("<secret>"));
    return text;
}

} // namespace media_engine
