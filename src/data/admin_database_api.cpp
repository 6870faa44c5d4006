#include "data/admin_database_api.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_database_data {

namespace {

QString messageOr(const Json &reply, const QString &fallback)
{
    if (!reply.is_object()) {
        return fallback;
    }
    const std::optional<QString> message = json::optionalText(reply, "message");
    return message.value_or(fallback);
}

} // namespace

QString backupNotice(const Json &reply)
{
    const Json *data = reply.is_object() ? json::optionalObject(reply, "data") : nullptr;
    if (data) {
        return QStringLiteral("Backup \"") + json::textForm(*data, "filename")
            + QStringLiteral("\" created (") + QString::number(json::integer(*data, "size"))
            + QStringLiteral(" bytes).");
    }
    return messageOr(reply, QStringLiteral("Backup created."));
}

QString applyNotice(const Json &reply)
{
    return messageOr(reply, QStringLiteral("Done."));
}

} // namespace admin_database_data

QCoro::Task<DbInfo> AdminDatabaseRepository::info()
{
    const Json reply = co_await m_api.get(QStringLiteral("/admin/database"));
    co_return DbInfo::fromJson(reply);
}

QCoro::Task<QString> AdminDatabaseRepository::backup()
{
    const Json reply = co_await m_api.post(QStringLiteral("/admin/database/backup"));
    co_return admin_database_data::backupNotice(reply);
}

QCoro::Task<QString> AdminDatabaseRepository::apply()
{
    const Json reply = co_await m_api.post(QStringLiteral("/admin/database/apply"));
    co_return admin_database_data::applyNotice(reply);
}

const ServiceProvider<AdminDatabaseRepository> adminDatabaseRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<AdminDatabaseRepository>(c.read(apiClientProvider));
    });

const FutureProvider<DbInfo> adminDatabaseProvider(
    [](Ref ref) { return ref.read(adminDatabaseRepositoryProvider).info(); });
