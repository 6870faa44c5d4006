/*
 * Hands out values compiled in through macros and builds the API address and user agent from them;
 * one trailing slash is dropped from the origin so that adding "/api" gives no double slash.
 */
#include "core/config.h"

#include "core/config_values.h"

QString AppConfig::webOrigin()
{
    return QStringLiteral(ZELQA_WEB_ORIGIN);
}

QString AppConfig::apiBase()
{
    return apiBaseFor(webOrigin());
}

QString AppConfig::apiBaseFor(const QString &origin)
{
    return origin.endsWith(u'/') ? origin.chopped(1) : origin;
}

QString AppConfig::apiBaseUrl()
{
    return apiBase() + QStringLiteral("/api");
}

QString AppConfig::appId()
{
    return QStringLiteral(ZELQA_APP_ID);
}

QString AppConfig::version()
{
    return QStringLiteral(ZELQA_VERSION);
}

QString AppConfig::userAgent()
{
    return QStringLiteral("ZelqaApp/%1 (+%2)").arg(version(), webOrigin());
}
