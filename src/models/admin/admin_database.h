#pragma once

// The platform's database as the admin's database page shows it: health, pending schema
// changes, applied changes and backups.

#include "core/json_fwd.h"
#include "models/status_word.h"

#include <QString>
#include <optional>
#include <vector>

/// One of the server's health checks.
struct DbHealthCheck
{
    QString label;
    bool ok = false;
    std::optional<QString> detail;

    [[nodiscard]] static DbHealthCheck fromJson(JsonView json);

    friend bool operator==(const DbHealthCheck &, const DbHealthCheck &) = default;
};

/// A migration file not applied yet.
struct DbPendingChange
{
    QString filename;
    qint64 statements = 0;

    [[nodiscard]] static DbPendingChange fromJson(JsonView json);

    friend bool operator==(const DbPendingChange &, const DbPendingChange &) = default;
};

/// A migration file applied, or tried.
struct DbAppliedChange
{
    std::optional<QString> appliedAt;
    std::optional<QString> error;
    QString filename;
    bool ok = false;

    [[nodiscard]] static DbAppliedChange fromJson(JsonView json);

    friend bool operator==(const DbAppliedChange &, const DbAppliedChange &) = default;
};

/// A full dump made from the app.
struct DbBackup
{
    /// Read, not shown.
    QString createdAt;
    QString filename;
    /// In bytes.
    qint64 size = 0;

    [[nodiscard]] static DbBackup fromJson(JsonView json);

    friend bool operator==(const DbBackup &, const DbBackup &) = default;
};

enum class DbHealthStatus { Stable, Attention, Unknown };

/// The whole state of the database page. The reply must hold a "data" object holding a
/// "health" object.
struct DbInfo
{
    /// Empty when absent; the server may use words the client does not know.
    StatusWord<DbHealthStatus> status;
    QString statusLabel;
    QString database;
    qint64 tables = 0;
    /// An estimate.
    qint64 rows = 0;
    double sizeMb = 0;
    std::vector<DbHealthCheck> checks;
    std::vector<DbPendingChange> pending;
    std::vector<DbAppliedChange> history;
    std::vector<DbBackup> backups;

    [[nodiscard]] static DbInfo fromJson(JsonView reply);
    [[nodiscard]] static StatusWord<DbHealthStatus> statusOf(const QString &word);

    friend bool operator==(const DbInfo &, const DbInfo &) = default;
};
