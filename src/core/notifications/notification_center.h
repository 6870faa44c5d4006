#pragma once

#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <memory>

class DesktopNotifier;
class QTimer;

/// Polls the server for new notifications while a user is signed in and the application is in
/// the foreground, and raises a desktop pop-up for each unread one the last reply did not hold.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{std::chrono::seconds(30)};

    /// Pop-ups go to the desktop's notification service.
    explicit NotificationCenter(ProviderContainer &container, QObject *parent = nullptr);
    NotificationCenter(ProviderContainer &container, std::shared_ptr<DesktopNotifier> notifier,
        std::chrono::milliseconds interval, QObject *parent = nullptr);
    ~NotificationCenter() override;

    /// Starts polling; does nothing while it already runs. The first poll only records what
    /// exists, so notifications that are there at sign-in never pop up.
    QCoro::Task<> start();
    /// Ends polling; a reply still on its way is dropped.
    QCoro::Task<> stop();
    [[nodiscard]] bool isRunning() const { return m_running; }
    /// Whether a poll of this run has recorded what exists; pop-ups come only after that.
    [[nodiscard]] bool isPrimed() const { return m_primed; }
    /// Whether a poll of this run waits for its reply.
    [[nodiscard]] bool isPolling() const { return m_polling; }
    /// Whether the repeating poll is armed (running and in the foreground).
    [[nodiscard]] bool isPollTimerActive() const;

    /// The pop-up id for a notification id: the same text always gives the same number.
    [[nodiscard]] static quint32 popupId(const QString &notificationId);

public Q_SLOTS:
    /// Follows the application into the background (polling pauses) and back (an immediate
    /// poll, then the timer again).
    void didChangeAppLifecycleState(Qt::ApplicationState state);

private:
    QCoro::Task<> poll();
    void showLocal(const QString &id, const QString &body);
    QCoro::Task<> ensureInit();
    void observeLifecycle(bool observe);

    ProviderContainer &m_container;
    std::shared_ptr<DesktopNotifier> m_notifier;
    QTimer *m_timer;
    QMetaObject::Connection m_lifecycle;
    bool m_running = false;
    /// Set up for this run and following the application's state.
    bool m_observing = false;
    bool m_initialised = false;
    bool m_primed = false;
    /// One poll at a time: a tick that comes while one waits for its reply is skipped.
    bool m_polling = false;
    /// Goes up with every start and stop, so work begun in an earlier run drops its results.
    quint64 m_run = 0;
    QSet<QString> m_seen;
};

extern const ServiceProvider<NotificationCenter> notificationCenterProvider;
