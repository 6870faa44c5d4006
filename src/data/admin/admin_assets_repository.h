#pragma once

// The company assets register on the server, under "/admin/assets", with the filter cells of
// its list (kept while the session lasts) and the providers its screens watch.

#include "core/providers/provider_container.h"
#include "core/providers/session_state.h"
#include "models/admin/admin_asset.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class ApiClient;

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged:
/// an ApiException, or a JsonParseError for a reply of the wrong shape. The write operations
/// give the reply's "message", or "Done." without one.
class AdminAssetsRepository
{
public:
    explicit AdminAssetsRepository(ApiClient &api)
        : m_api(api)
    { }

    /// "status" and "page" always; "category" when given; "q" only when not empty, as typed.
    QCoro::Task<AdminAssetPage> assets(
        QString status, std::optional<QString> category, QString search, qint64 page = 1);
    QCoro::Task<AdminAsset> asset(qint64 id);
    QCoro::Task<QString> create(AdminAssetBody body);
    QCoro::Task<QString> update(qint64 id, AdminAssetBody body);
    QCoro::Task<QString> remove(qint64 id);
    /// Marks it bought today; the server moves its end one billing cycle on.
    QCoro::Task<QString> renew(qint64 id);
    QCoro::Task<AdminAssetOptions> options();

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AdminAssetsRepository> adminAssetsRepositoryProvider;

/// The list's state filter: "all", "attention", "expired", "soon", "active" or "no_expiry".
extern const SessionStateProvider<QString> adminAssetStatusProvider;
/// The list's category; none for every category.
extern const SessionStateProvider<std::optional<QString>> adminAssetCategoryProvider;
/// The list's search, trimmed.
extern const SessionStateProvider<QString> adminAssetSearchProvider;

/// Page 1 under the three cells above.
extern const FutureProvider<AdminAssetPage> adminAssetsProvider;
/// Keyed by the asset's id.
extern const FutureFamily<AdminAsset, qint64> adminAssetProvider;
extern const FutureProvider<AdminAssetOptions> adminAssetOptionsProvider;
