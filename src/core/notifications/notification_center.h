#pragma once

#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QObject>

/// Polls the server for new notifications while a user is signed in.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    explicit NotificationCenter(ProviderContainer &container, QObject *parent = nullptr);

    /// Starts polling; does nothing while it already runs.
    QCoro::Task<> start();
    QCoro::Task<> stop();
    [[nodiscard]] bool isRunning() const { return m_running; }

private:
    ProviderContainer &m_container;
    bool m_running = false;
};

extern const ServiceProvider<NotificationCenter> notificationCenterProvider;
