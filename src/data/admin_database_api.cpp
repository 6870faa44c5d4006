/*
 * Reads the database's state and posts its two actions, backup and apply, neither with a body. The
 * actions return a sentence ready to show, made from the reply by the two notice helpers; the
 * state is parsed into a model that the provider at the end exposes.
 */
#include "data/admin_database_api.h"
#include "data/server_message.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_database_data {

// A "data" object takes precedence over the server's message: filename "a.sql" and size 2048 give:
// Backup "a.sql" created (2048 bytes).
QString backupNotice(JsonView reply)
{
    // A reply that is not an object counts as having no "data", so it goes on to the fallback
    // below.
    const std::optional<JsonView> data
        = reply.isObject() ? json::optionalObject(reply, "data") : std::nullopt;
    if (data) {
        return QStringLiteral("Backup \"") + json::textForm(*data, "filename")
            + QStringLiteral("\" created (") + QString::number(json::integer(*data, "size"))
            + QStringLiteral(" bytes).");
    }
    return messageOr(reply, QStringLiteral("Backup created."));
}

QString applyNotice(JsonView reply)
{
    return messageOr(reply, QStringLiteral("Done."));
}

} // namespace admin_database_data

QCoro::Task<DbInfo> AdminDatabaseRepository::info()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/database"));
    co_return DbInfo::fromJson(reply);
}

QCoro::Task<QString> AdminDatabaseRepository::backup()
{
    const JsonDocument reply = co_await m_api.post(QStringLiteral("/admin/database/backup"));
    co_return admin_database_data::backupNotice(reply);
}

QCoro::Task<QString> AdminDatabaseRepository::apply()
{
    const JsonDocument reply = co_await m_api.post(QStringLiteral("/admin/database/apply"));
    co_return admin_database_data::applyNotice(reply);
}

const ServiceProvider<AdminDatabaseRepository> adminDatabaseRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<AdminDatabaseRepository>(c.read(apiClientProvider));
    });

const FutureProvider<DbInfo> adminDatabaseProvider(
    [](Ref ref) { return ref.read(adminDatabaseRepositoryProvider).info(); });
