#pragma once

#include "core/providers/provider_container.h"
#include "models/member/subscription.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

class ApiClient;

/// The member's subscriptions and their login details.
class SubscriptionsRepository
{
public:
    explicit SubscriptionsRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<std::vector<Subscription>> list();
    /// The subscription's login details; nothing when the server has none to give. The text
    /// is handed to the caller only: nothing here keeps or logs it.
    QCoro::Task<std::optional<QString>> credentials(qint64 subscriptionId);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<SubscriptionsRepository> subscriptionsRepositoryProvider;
extern const FutureProvider<std::vector<Subscription>> subscriptionsProvider;
