#pragma once

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/member/app_notification.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

class ApiClient;

/// The user's notifications as one reply lists them, with the server's unread count.
struct NotificationList
{
    /// In the server's order.
    std::vector<AppNotification> items;
    /// "meta"."unread" as the server counts it, not a count of `items`.
    qint64 unread = 0;

    [[nodiscard]] static NotificationList fromJson(JsonView reply);
};

/// The notification endpoints.
class NotificationsRepository
{
public:
    explicit NotificationsRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<NotificationList> list();
    /// The reply is ignored.
    QCoro::Task<> markRead(QString id);
    QCoro::Task<> markAllRead();

private:
    ApiClient &m_api;
};

extern const ServiceProvider<NotificationsRepository> notificationsRepositoryProvider;
/// Watched by the notifications screen and the bell; invalidated after marking read and after
/// every poll of the notification centre.
extern const FutureProvider<NotificationList> notificationsProvider;
