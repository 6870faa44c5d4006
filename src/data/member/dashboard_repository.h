#pragma once

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/stat_card.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class ApiClient;

/// One recent item of a dashboard: a loose object, kept exactly as sent.
class RecentItem
{
public:
    [[nodiscard]] static RecentItem fromJson(JsonView json);

    /// The text form of the key's value; nothing when it is missing or null.
    [[nodiscard]] std::optional<QString> text(std::string_view key) const;
    /// The object as sent.
    [[nodiscard]] const Json &json() const;

private:
    RecentItem() = default;

    std::shared_ptr<const Json> m_json;
};

/// A dashboard as computed by the server: its statistics and recent items, in its order.
struct DashboardData
{
    std::vector<StatCard> stats;
    std::vector<RecentItem> recent;

    [[nodiscard]] static DashboardData fromJson(JsonView json);
};

/// The member and admin dashboards.
class DashboardRepository
{
public:
    explicit DashboardRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<DashboardData> userDashboard();
    QCoro::Task<DashboardData> adminDashboard();

private:
    ApiClient &m_api;
};

extern const ServiceProvider<DashboardRepository> dashboardRepositoryProvider;
/// Watched and refreshed only by the member dashboard.
extern const FutureProvider<DashboardData> userDashboardProvider;
/// Watched and refreshed by the admin console's dashboard.
extern const FutureProvider<DashboardData> adminDashboardProvider;
