#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

/// A newer desktop version the platform offers, with the page to download it from.
struct UpdateOffer
{
    QString version;
    /// Always an http or https address.
    QUrl url;

    friend bool operator==(const UpdateOffer &, const UpdateOffer &) = default;
};

/// Asks the platform for the newest desktop version. Needs no sign-in; whatever goes wrong
/// ends in no offer.
class AppUpdate
{
public:
    struct Options
    {
        Options();
        /// The manifest's full address.
        QString manifestUrl;
        /// The entry of the manifest's "platforms" this build reads.
        QString platform;
        std::chrono::milliseconds connectTimeout { std::chrono::seconds(15) };
        std::chrono::milliseconds receiveTimeout { std::chrono::seconds(30) };
    };

    /// Whether `version` is newer than this build's version.
    [[nodiscard]] static bool isNewer(const QString &version);
    /// Compares the first three numbers of each version; pieces after the third never count.
    /// A number too large to read makes the offer not newer.
    [[nodiscard]] static bool isNewer(const QString &offered, const QString &current);

    /// "macos", "linux" or "windows": the system this client was built for.
    [[nodiscard]] static QString platformKey();

    /// Reads the manifest; an offer only when it names a newer version and an http(s) page.
    /// Never fails: every problem ends in no offer.
    static QCoro::Task<std::optional<UpdateOffer>> check(Options options);
};
