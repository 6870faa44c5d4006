/*
 * Reads and edits the company assets register over the shared ApiClient. Reads return typed
 * records; writes return the server's message as text for the caller to show. Three session cells
 * hold the list's filters, and the list provider watches them together, so a change to one of them
 * requests the first page again.
 */
#include "data/admin/admin_assets_repository.h"

#include "core/api_client.h"
#include "core/json.h"
#include "data/server_message.h"

#include <nlohmann/json.hpp>

namespace admin_assets_api {

QString assetPath(qint64 id, QStringView rest = {})
{
    return QStringLiteral("/admin/assets/") + QString::number(id) + rest.toString();
}

} // namespace admin_assets_api

// Builds the query from the filters. Unlike the plans filter of the accounts vault, "all" is sent
// as a word here: status "all", no category and an empty search give status=all&page=1.
QCoro::Task<AdminAssetPage> AdminAssetsRepository::assets(
    QString status, std::optional<QString> category, QString search, qint64 page)
{
    ApiClient::Query query;
    query.append({ QStringLiteral("status"), status });
    if (category) {
        query.append({ QStringLiteral("category"), *category });
    }
    if (!search.isEmpty()) {
        query.append({ QStringLiteral("q"), search });
    }
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/assets"), std::move(query));
    // The requested page number goes along with the reply, since the page is built from both.
    co_return AdminAssetPage::fromReply(reply, page);
}

QCoro::Task<AdminAsset> AdminAssetsRepository::asset(qint64 id)
{
    co_return json::dataRecord<AdminAsset>(co_await m_api.get(admin_assets_api::assetPath(id)));
}

// The body is built from the draft before the request; the reply is reduced to its message, so a
// new asset's id is not returned.
QCoro::Task<QString> AdminAssetsRepository::create(AdminAssetBody body)
{
    Json sent = admin_asset_json::body(body);
    co_return messageOr(co_await m_api.post(QStringLiteral("/admin/assets"), std::move(sent)));
}

QCoro::Task<QString> AdminAssetsRepository::update(qint64 id, AdminAssetBody body)
{
    Json sent = admin_asset_json::body(body);
    co_return messageOr(co_await m_api.put(admin_assets_api::assetPath(id), std::move(sent)));
}

QCoro::Task<QString> AdminAssetsRepository::remove(qint64 id)
{
    co_return messageOr(co_await m_api.del(admin_assets_api::assetPath(id)));
}

QCoro::Task<QString> AdminAssetsRepository::renew(qint64 id)
{
    co_return messageOr(co_await m_api.post(admin_assets_api::assetPath(id, u"/renew")));
}

QCoro::Task<AdminAssetOptions> AdminAssetsRepository::options()
{
    // The options are read from the reply's own object, not as a data record the way asset() does
    // it.
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/assets/options"));
    co_return AdminAssetOptions::fromJson(json::object(reply));
}

const ServiceProvider<AdminAssetsRepository> adminAssetsRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<AdminAssetsRepository>(c.read(apiClientProvider));
    });

const SessionStateProvider<QString> adminAssetStatusProvider(QStringLiteral("all"));
const SessionStateProvider<std::optional<QString>> adminAssetCategoryProvider(std::nullopt);
const SessionStateProvider<QString> adminAssetSearchProvider { QString() };

// The page is fixed at 1, so a changed filter starts from the top; later pages need a direct call
// to assets() with the same filters.
const FutureProvider<AdminAssetPage> adminAssetsProvider([](Ref ref) {
    return ref.read(adminAssetsRepositoryProvider)
        .assets(ref.watch(adminAssetStatusProvider), ref.watch(adminAssetCategoryProvider),
            ref.watch(adminAssetSearchProvider), 1);
});

const FutureFamily<AdminAsset, qint64> adminAssetProvider(
    [](Ref ref, qint64 id) { return ref.read(adminAssetsRepositoryProvider).asset(id); });

const FutureProvider<AdminAssetOptions> adminAssetOptionsProvider(
    [](Ref ref) { return ref.read(adminAssetsRepositoryProvider).options(); });
