#pragma once

// The platform settings an admin keeps from the system hub: who gets the automatic alerts,
// how the server sends mail, and the database scan with its recommendations. Every value the
// screens show is kept in its text form, as the server sent it.

#include "core/json_fwd.h"
#include "models/status_word.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

/// One alert threshold: its key (inside "thresholds" when loaded, at the body's top level
/// when saved) and its field's label.
struct AlertThreshold
{
    const char *key;
    const char *label;
};

/// The four thresholds, in the order they are shown, filled and saved.
inline constexpr std::array<AlertThreshold, 4> kAlertThresholds { {
    { "alert_expired_min", "Alert when expired items reach" },
    { "alert_expiring_min", "Alert when items expiring soon reach" },
    { "alert_storage_mb", "Alert when the database is larger than (MB)" },
    { "alert_errors_min", "Alert when open errors reach" },
} };

/// The alert settings. The Beem secret key never comes back: only whether one is stored.
struct AlertSettings
{
    QString emails;
    QString phones;
    QString beemApiKey;
    QString beemSenderId;
    bool hasBeemSecret = false;
    bool smsConfigured = false;
    /// One per entry of kAlertThresholds, in its order; "0" for a missing one.
    QStringList thresholds;

    /// A "thresholds" that is present but not an object fails.
    [[nodiscard]] static AlertSettings fromJson(JsonView data);
};

/// How the server sends mail. The SMTP password never comes back: only whether one is stored.
struct MailSettings
{
    /// "smtp" or "log"; any other word is kept as it came.
    QString mailer = QStringLiteral("smtp");
    /// "" (none), "tls" or "ssl"; any other word is kept as it came.
    QString encryption;
    QString host;
    QString port;
    QString username;
    bool hasPassword = false;
    QString fromAddress;
    QString fromName;

    [[nodiscard]] static MailSettings fromJson(JsonView data);
};

enum class RecommendationStatus { Pending, Approved, Executed, Rejected, Unknown };

/// One finding of the database scan and where its review stands.
struct OptimizationRecommendation
{
    /// The "id" in its text form; empty when missing (no action can name it then).
    QString id;
    QString table;
    QString category;
    /// The server may use words the client does not know.
    StatusWord<RecommendationStatus> status;
    QString action;
    QString affectedCount;
    /// "—" when the server gave none.
    QString riskLevel;
    /// Present once the change has run.
    std::optional<QString> executedCount;
    /// The server can carry the change out itself.
    bool canRun = false;
    std::optional<QString> sqlPreview;

    [[nodiscard]] static OptimizationRecommendation fromJson(JsonView obj);
    [[nodiscard]] static StatusWord<RecommendationStatus> statusOf(const QString &word);
};

/// The latest scan: its totals and recommendations, in the order to show.
struct OptimizationScan
{
    QString totalTables;
    QString totalRows;
    QString totalSizeMb;
    QString estimatedRecoveryMb;
    std::vector<OptimizationRecommendation> recommendations;

    [[nodiscard]] static OptimizationScan fromJson(JsonView obj);
};

/// Whether the server can scan its database, and the latest scan if there is one.
struct OptimizationState
{
    bool supported = false;
    std::optional<OptimizationScan> scan;

    [[nodiscard]] static OptimizationState fromJson(JsonView data);
};
