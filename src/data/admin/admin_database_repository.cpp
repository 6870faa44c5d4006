#include "data/admin/admin_database_repository.h"
#include "data/server_message.h"

#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_database_data {

namespace {

/// The backup's size in whole bytes; the server's own words for one that is no such number.
QString sizeText(JsonView data)
{
    try {
        return QString::number(json::integer(data, "size"));
    } catch (const JsonParseError &) {
        return json::textForm(data, "size");
    }
}

/// The reply of a request the server took: a 2xx whose body the client cannot read stands for
/// a reply without words, not for a failure, since the server did the work all the same.
QCoro::Task<JsonDocument> taken(QCoro::Task<JsonDocument> request)
{
    try {
        co_return co_await std::move(request);
    } catch (const ApiException &error) {
        const int status = error.statusCode().value_or(0);
        if (status < 200 || status >= 300) {
            throw;
        }
    }
    co_return JsonDocument();
}

} // namespace

QString backupNotice(JsonView reply)
{
    const std::optional<JsonView> data = reply.find("data");
    if (data && data->isObject()) {
        return QStringLiteral("Backup \"") + json::textForm(*data, "filename")
            + QStringLiteral("\" created (") + sizeText(*data) + QStringLiteral(" bytes).");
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
    const JsonDocument reply
        = co_await admin_database_data::taken(m_api.post(QStringLiteral("/admin/database/backup")));
    co_return admin_database_data::backupNotice(reply);
}

QCoro::Task<QString> AdminDatabaseRepository::apply()
{
    const JsonDocument reply
        = co_await admin_database_data::taken(m_api.post(QStringLiteral("/admin/database/apply")));
    co_return admin_database_data::applyNotice(reply);
}

const ServiceProvider<AdminDatabaseRepository> adminDatabaseRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<AdminDatabaseRepository>(c.read(apiClientProvider));
    });

const FutureProvider<DbInfo> adminDatabaseProvider(
    [](Ref ref) { return ref.read(adminDatabaseRepositoryProvider).info(); });
