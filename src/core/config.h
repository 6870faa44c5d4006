#pragma once

#include <QString>

/// Compiled-in configuration: there is no file, environment variable or command line.
class AppConfig
{
public:
    /// The platform's web origin exactly as compiled in.
    [[nodiscard]] static QString webOrigin();
    /// The web origin with one trailing "/" removed.
    [[nodiscard]] static QString apiBase();
    /// apiBase() of any origin: exactly one trailing "/" is dropped.
    [[nodiscard]] static QString apiBaseFor(const QString &origin);
    /// Where ApiClient paths are appended: apiBase() + "/api".
    [[nodiscard]] static QString apiBaseUrl();
    [[nodiscard]] static QString appId();
    [[nodiscard]] static QString version();
    /// "ZelqaApp/1.2.3 (+<origin>)".
    [[nodiscard]] static QString userAgent();
};
