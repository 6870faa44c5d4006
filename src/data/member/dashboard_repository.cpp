/*
 * Fetches the member and admin dashboards and parses both replies into the same DashboardData.
 * Each provider reads the repository and starts one request, whose "stats" become typed cards
 * while the "recent" entries stay loose JSON that is looked up by key later.
 */
#include "data/member/dashboard_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

const ServiceProvider<DashboardRepository> dashboardRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<DashboardRepository>(c.read(apiClientProvider));
});

const FutureProvider<DashboardData> userDashboardProvider(
    [](Ref ref) { return ref.read(dashboardRepositoryProvider).userDashboard(); });

const FutureProvider<DashboardData> adminDashboardProvider(
    [](Ref ref) { return ref.read(dashboardRepositoryProvider).adminDashboard(); });

RecentItem RecentItem::fromJson(JsonView json)
{
    RecentItem item;
    // The item owns its own tree, so it does not depend on the reply document. Being shared and
    // const, that tree is not duplicated when items are copied.
    item.m_json = std::make_shared<const Json>(json::tree(json::object(json)));
    return item;
}

std::optional<QString> RecentItem::text(std::string_view key) const
{
    // m_json is set by fromJson; a moved-from item has none and must not be queried.
    if (!json::isPresent(*m_json, key)) {
        return std::nullopt;
    }
    return json::textForm(*m_json, key);
}

const Json &RecentItem::json() const
{
    return *m_json;
}

DashboardData DashboardData::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    DashboardData data;
    data.stats = json::listOf<StatCard>(obj, "stats");
    data.recent = json::listOf<RecentItem>(obj, "recent");
    return data;
}

QCoro::Task<DashboardData> DashboardRepository::userDashboard()
{
    co_return DashboardData::fromJson(co_await m_api.get(QStringLiteral("/dashboard")));
}

QCoro::Task<DashboardData> DashboardRepository::adminDashboard()
{
    co_return DashboardData::fromJson(co_await m_api.get(QStringLiteral("/admin/dashboard")));
}
