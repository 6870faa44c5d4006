/*
 * Reads the platform screens' replies: alert settings, mail settings and the database optimization
 * state. Most values are kept as text, counts and sizes included, while switches become plain
 * booleans. The optimization reply is nested, so OptimizationState reads an optional scan, which
 * in turn reads its list of recommendations.
 */
#include "models/admin/admin_platform.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

AlertSettings AlertSettings::fromJson(JsonView data)
{
    // The secret itself is not read, only the flag telling that one is stored. The thresholds
    // start empty because the loop below appends to them.
    AlertSettings settings { .emails = json::textForm(data, "alert_emails"),
        .phones = json::textForm(data, "alert_phones"),
        .beemApiKey = json::textForm(data, "beem_api_key"),
        .beemSenderId = json::textForm(data, "beem_sender_id"),
        .hasBeemSecret = json::isTrue(data, "has_beem_secret"),
        .smsConfigured = json::isTrue(data, "sms_configured"),
        .thresholds = {} };
    const std::optional<JsonView> thresholds = json::optionalObject(data, "thresholds");
    // Walks the fixed table rather than the reply, so the result has one entry per known threshold
    // in table order, and position links a value to its key. If only the second of three keys were
    // sent, the list would hold "0", the sent value, "0". Keys outside the table are ignored.
    for (const AlertThreshold &threshold : kAlertThresholds) {
        // The object is tested before it is dereferenced; when "thresholds" is absent, each entry
        // becomes "0".
        const bool given = thresholds && json::isPresent(*thresholds, threshold.key);
        settings.thresholds.append(
            given ? json::textForm(*thresholds, threshold.key) : QStringLiteral("0"));
    }
    return settings;
}

MailSettings MailSettings::fromJson(JsonView data)
{
    // As with the alert secret, the password is represented only by a flag. An absent mailer reads
    // as "smtp", whereas encryption is given no such default.
    return { .mailer = json::text(data, "mail_mailer", QStringLiteral("smtp")),
        .encryption = json::text(data, "mail_encryption"),
        .host = json::textForm(data, "mail_host"),
        .port = json::textForm(data, "mail_port"),
        .username = json::textForm(data, "mail_username"),
        .hasPassword = json::isTrue(data, "has_password"),
        .fromAddress = json::textForm(data, "mail_from_address"),
        .fromName = json::textForm(data, "mail_from_name") };
}

OptimizationRecommendation OptimizationRecommendation::fromJson(JsonView obj)
{
    // An absent risk level is replaced by a dash here, while executedCount and sqlPreview stay
    // optional, so a caller can tell a missing value from a sent one.
    return { .id = json::textForm(obj, "id"),
        .table = json::textForm(obj, "table"),
        .category = json::textForm(obj, "category"),
        .status = statusOf(json::textForm(obj, "status")),
        .action = json::textForm(obj, "action"),
        .affectedCount = json::textForm(obj, "affected_count"),
        .riskLevel = json::optionalTextForm(obj, "risk_level").value_or(QStringLiteral("—")),
        .executedCount = json::optionalTextForm(obj, "executed_count"),
        .canRun = json::isTrue(obj, "can_run"),
        .sqlPreview = json::optionalTextForm(obj, "sql_preview") };
}

StatusWord<RecommendationStatus> OptimizationRecommendation::statusOf(const QString &word)
{
    // These words must match the server's spelling; a further status needs a pair here as well as
    // its enum value.
    static constexpr std::pair<const char *, RecommendationStatus> known[] {
        { "pending", RecommendationStatus::Pending },
        { "approved", RecommendationStatus::Approved },
        { "executed", RecommendationStatus::Executed },
        { "rejected", RecommendationStatus::Rejected }
    };
    return StatusWord<RecommendationStatus>::of(word, known);
}

OptimizationScan OptimizationScan::fromJson(JsonView obj)
{
    return { .totalTables = json::textForm(obj, "total_tables"),
        .totalRows = json::textForm(obj, "total_rows"),
        .totalSizeMb = json::textForm(obj, "total_size_mb"),
        .estimatedRecoveryMb = json::textForm(obj, "estimated_recovery_mb"),
        .recommendations = json::listOf<OptimizationRecommendation>(obj, "recommendations") };
}

OptimizationState OptimizationState::fromJson(JsonView data)
{
    // The two keys are read independently, so a supported database may still come without a scan,
    // and callers must test for one before using it.
    return { .supported = json::isTrue(data, "supported"),
        .scan = json::optionalRecord<OptimizationScan>(data, "scan") };
}
