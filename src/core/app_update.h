#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

/// A newer desktop version the platform offers, with the page to download it from.
struct UpdateOffer
{
    QString version;
    /// Always an http or https address.
    QUrl url;

    friend bool operator==(const UpdateOffer &, const UpdateOffer &) = default;
};

/// Once per run, shortly after start, asks the platform for the newest desktop version and
/// offers to open its download page. Needs no sign-in and never bothers the member when
/// anything goes wrong.
class AppUpdate
{
public:
    struct Options
    {
        Options();
        std::chrono::milliseconds delay { std::chrono::seconds(4) };
        /// The manifest's full address.
        QString manifestUrl;
        /// The entry of the manifest's "platforms" this build reads.
        QString platform;
        std::chrono::milliseconds connectTimeout { std::chrono::seconds(15) };
        std::chrono::milliseconds receiveTimeout { std::chrono::seconds(30) };
        /// The window the prompt rises over; no prompt while it is missing or not on screen.
        std::function<QWidget *()> window;
    };

    /// Arms the one check of this process and returns at once; false (nothing armed) when a
    /// check was already scheduled.
    static bool scheduleCheck(Options options = {});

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

    /// The prompt for `offer` (not shown yet); accepted means "Update".
    [[nodiscard]] static QDialog *createPrompt(const UpdateOffer &offer, QWidget *parent);

    /// The whole check: read the manifest, ask over the application window, open the page.
    /// Never fails.
    static QCoro::Task<> run(Options options);
};
