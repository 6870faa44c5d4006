#include "core/notifications/notification_center.h"

const ServiceProvider<NotificationCenter> notificationCenterProvider(
        [](ProviderContainer &c) { return std::make_unique<NotificationCenter>(c); });

NotificationCenter::NotificationCenter(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container)
{
}

QCoro::Task<> NotificationCenter::start()
{
    m_running = true;
    co_return;
}

QCoro::Task<> NotificationCenter::stop()
{
    m_running = false;
    co_return;
}
