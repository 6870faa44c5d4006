/*
 * Loads the member's notifications and sends read marks through the shared ApiClient. The list
 * provider asks the repository for list(), which hands the reply to NotificationList::fromJson.
 * The two marking calls return no data, so their effect shows up only when the list is loaded
 * again.
 */
#include "data/member/notifications_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

const ServiceProvider<NotificationsRepository> notificationsRepositoryProvider(
    [](ProviderContainer &c) {
        // apiClientProvider is named inside the lambda, so it is not touched while globals are
        // constructed, an order C++ leaves open between source files.
        return std::make_unique<NotificationsRepository>(c.read(apiClientProvider));
    });

const FutureProvider<NotificationList> notificationsProvider(
    [](Ref ref) { return ref.read(notificationsRepositoryProvider).list(); });

NotificationList NotificationList::fromJson(JsonView reply)
{
    NotificationList list;
    list.items = json::dataListOf<AppNotification>(reply);
    // A count of another shape reads as none rather than failing the whole list.
    const std::optional<JsonView> meta = reply.find("meta");
    // Both shapes are checked before json::integer runs: a "meta" that is an array, or an "unread"
    // sent as the text "3", leaves the default 0 and keeps the items.
    if (meta && meta->isObject()) {
        const std::optional<JsonView> unread = meta->find("unread");
        if (unread && unread->isNumber()) {
            list.unread = json::integer(*meta, "unread");
        }
    }
    return list;
}

QCoro::Task<NotificationList> NotificationsRepository::list()
{
    co_return NotificationList::fromJson(co_await m_api.get(QStringLiteral("/notifications")));
}

QCoro::Task<> NotificationsRepository::markRead(QString id)
{
    co_await m_api.post(
        QStringLiteral("/notifications/") + ApiClient::pathSegment(id) + QStringLiteral("/read"));
}

QCoro::Task<> NotificationsRepository::markAllRead()
{
    co_await m_api.post(QStringLiteral("/notifications/read-all"));
}
