/*
 * Builds the whole database page from one reply: DbInfo::fromJson unwraps "data", reads the
 * figures under "health" and hands the list entries to the small records. Errors collect their
 * path on the way out through two nested handlers.
 */
#include "models/admin/admin_database.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

DbHealthCheck DbHealthCheck::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    DbHealthCheck check;
    check.label = json::text(obj, "label");
    check.ok = json::isTrue(obj, "ok");
    check.detail = json::optionalText(obj, "detail");
    return check;
}

DbPendingChange DbPendingChange::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    DbPendingChange change;
    change.filename = json::text(obj, "filename");
    change.statements = json::integer(obj, "statements");
    return change;
}

DbAppliedChange DbAppliedChange::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    DbAppliedChange change;
    change.appliedAt = json::optionalText(obj, "applied_at");
    change.error = json::optionalText(obj, "error");
    change.filename = json::text(obj, "filename");
    change.ok = json::isTrue(obj, "ok");
    return change;
}

DbBackup DbBackup::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    DbBackup backup;
    backup.createdAt = json::text(obj, "created_at");
    backup.filename = json::text(obj, "filename");
    backup.size = json::integer(obj, "size");
    return backup;
}

DbInfo DbInfo::fromJson(JsonView reply)
{
    const JsonView data = json::dataObject(reply);
    try {
        // Sits in the outer try but before the inner one, so a failure here is given "data" and
        // not "health" as well.
        const JsonView health = json::requiredObject(data, "health");
        DbInfo info;
        // A bad "tables" is first marked with "health" here, then caught again below and marked
        // with "data"; one handler could not tell the two levels apart.
        try {
            info.status = statusOf(json::text(health, "status"));
            info.statusLabel = json::text(health, "status_label");
            info.database = json::text(health, "database");
            info.tables = json::integer(health, "tables");
            info.rows = json::integer(health, "rows");
            info.sizeMb = json::real(health, "size_mb");
            info.checks = json::listOf<DbHealthCheck>(health, "checks");
        } catch (const JsonParseError &e) {
            throw e.inside("health");
        }
        // These lists lie beside "health", not in it; read inside the inner try, their errors
        // would name the wrong parent.
        info.pending = json::listOf<DbPendingChange>(data, "pending");
        info.history = json::listOf<DbAppliedChange>(data, "history");
        info.backups = json::listOf<DbBackup>(data, "backups");
        return info;
    } catch (const JsonParseError &e) {
        throw e.inside("data");
    }
}

StatusWord<DbHealthStatus> DbInfo::statusOf(const QString &word)
{
    // A further status word needs an enumerator and a pair here; Unknown has no pair because no
    // word stands for it.
    return StatusWord<DbHealthStatus>::of(
        word, { { "stable", DbHealthStatus::Stable }, { "attention", DbHealthStatus::Attention } });
}
