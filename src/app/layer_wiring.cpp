/*
 * Connects core to the widgets and repositories by handing it functions. The notification centre
 * gets two closures, one that fetches the items and one that invalidates the provider of the
 * lists.
 */
#include "app/layer_wiring.h"

#include "core/action_runner.h"
#include "core/notifications/notification_center.h"
#include "data/member/notifications_repository.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/notice.h"

namespace layer_wiring {
namespace {

// The container by pointer: the coroutine keeps its parameters, not the feed's closure.
QCoro::Task<std::vector<NotificationFeedItem>> fetchNotifications(ProviderContainer *container)
{
    // The container must still exist when this coroutine runs, since just its address is held.
    const NotificationList list = co_await container->read(notificationsRepositoryProvider).list();
    std::vector<NotificationFeedItem> items;
    items.reserve(list.items.size());
    for (const AppNotification &notification : list.items) {
        items.push_back({ notification.id, notification.message, notification.read });
    }
    co_return items;
}

} // namespace

void installNotices()
{
    actions::setNoticeSink(&showNotice);
}

NotificationFeed notificationFeed(ProviderContainer &container)
{
    // Both closures copy this pointer and outlive the call, so the container must outlive the
    // feed.
    ProviderContainer *c = &container;
    return { [c] { return fetchNotifications(c); }, [c] { c->invalidate(notificationsProvider); } };
}

void connectNotifications(ProviderContainer &container)
{
    container.read(notificationCenterProvider).setFeed(notificationFeed(container));
}

QWidget *appWindow()
{
    // Asked first because appNavigator() dereferences its pointer.
    return hasAppNavigator() ? appNavigator().window() : nullptr;
}

} // namespace layer_wiring
