#pragma once

#include "core/notifications/desktop_notifier.h"

#include <QString>

/// Pop-ups through the desktop's "org.freedesktop.Notifications" service on the session bus.
/// Every call is asynchronous.
class DbusDesktopNotifier : public DesktopNotifier
{
public:
    /// `appName` is the application name the service shows with each pop-up.
    explicit DbusDesktopNotifier(QString appName);

    /// Asks the service who it is, which also starts a service that is only activatable.
    QCoro::Task<std::optional<QString>> initialise() override;
    QCoro::Task<> show(quint32 id, QString title, QString body) override;

private:
    QString m_appName;
};
