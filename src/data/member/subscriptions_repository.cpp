/*
 * Fetches the member's subscriptions as a list and the login details of one by its id, with
 * providers that build the repository on the shared API client and expose the list.
 */
#include "data/member/subscriptions_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

const ServiceProvider<SubscriptionsRepository> subscriptionsRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<SubscriptionsRepository>(c.read(apiClientProvider));
    });

const FutureProvider<std::vector<Subscription>> subscriptionsProvider(
    [](Ref ref) { return ref.read(subscriptionsRepositoryProvider).list(); });

QCoro::Task<std::vector<Subscription>> SubscriptionsRepository::list()
{
    co_return json::dataListOf<Subscription>(co_await m_api.get(QStringLiteral("/subscriptions")));
}

QCoro::Task<std::optional<QString>> SubscriptionsRepository::credentials(qint64 subscriptionId)
{
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/subscriptions/") + QString::number(subscriptionId));
    // Two steps: the "data" object is taken first, then "credentials" as an optional text, so the
    // caller must handle an empty result.
    co_return json::optionalText(json::dataObject(reply), "credentials");
}
