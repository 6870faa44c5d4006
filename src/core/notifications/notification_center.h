#pragma once

#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class DesktopNotifier;
class Poller;

/// One notification as the centre needs it.
struct NotificationFeedItem
{
    QString id;
    QString message;
    bool read = false;
};

/// Where the centre reads the user's notifications; the application sets it at start-up.
struct NotificationFeed
{
    /// The user's notifications in the server's order; throws on any failure.
    std::function<QCoro::Task<std::vector<NotificationFeedItem>>()> fetch;
    /// Called after every fetch of a running centre that succeeded (lists on screen reload).
    std::function<void()> fetched;
};

/// Polls the server for new notifications while a user is signed in and the application is in
/// the foreground, and raises a desktop pop-up for each unread one the last reply did not hold.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval { std::chrono::seconds(30) };

    /// Pop-ups go to the desktop's notification service.
    explicit NotificationCenter(QObject *parent = nullptr);
    NotificationCenter(std::shared_ptr<DesktopNotifier> notifier,
        std::chrono::milliseconds interval, QObject *parent = nullptr);
    ~NotificationCenter() override;

    /// Polls do nothing until a feed is set.
    void setFeed(NotificationFeed feed);

    /// Starts polling; does nothing while it already runs. The first poll only records what
    /// exists, so notifications that are there at sign-in never pop up.
    QCoro::Task<> start();
    /// Ends polling; a reply still on its way is dropped.
    QCoro::Task<> stop();
    [[nodiscard]] bool isRunning() const { return m_running; }
    /// Whether a poll of this run has recorded what exists; pop-ups come only after that.
    [[nodiscard]] bool isPrimed() const { return m_primed; }
    /// Whether a poll of this run waits for its reply.
    [[nodiscard]] bool isPolling() const;
    /// Whether the repeating poll is armed (running and in the foreground).
    [[nodiscard]] bool isPollTimerActive() const;

    /// The pop-up id for a notification id: the same text always gives the same number.
    [[nodiscard]] static quint32 popupId(const QString &notificationId);

private:
    QCoro::Task<> poll();
    void showLocal(const QString &id, const QString &body);
    QCoro::Task<> ensureInit();

    std::shared_ptr<DesktopNotifier> m_notifier;
    NotificationFeed m_feed;
    Poller *m_poller;
    bool m_running = false;
    bool m_initialised = false;
    bool m_primed = false;
    /// Goes up with every start and stop, so work begun in an earlier run drops its results.
    quint64 m_run = 0;
    QSet<QString> m_seen;
};

extern const ServiceProvider<NotificationCenter> notificationCenterProvider;
