#pragma once

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

class QTimer;

/// Runs a piece of work every interval while started, and at once whenever the application
/// becomes active again. Never two runs at once: a trigger that comes while one runs is
/// skipped, not queued. Tests trigger runs themselves with runNow().
class Poller : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<QCoro::Task<>()>;

    /// The work must check after each of its own co_awaits that what it touches still exists.
    Poller(std::chrono::milliseconds interval, Work work, QObject *parent = nullptr);
    ~Poller() override;

    /// Arms the repeating timer (the first run comes one interval later) and follows the
    /// application's state. Does nothing while started.
    void start();
    /// Disarms the timer and stops following the application. A run under way is forgotten:
    /// it no longer blocks the next run, and its owner must drop what it brings.
    void stop();
    /// Runs the work now, unless a run is under way.
    void runNow();
    /// Restarts an armed timer with `interval`.
    void setInterval(std::chrono::milliseconds interval);
    /// While in the background the timer rests; coming back runs at once and re-arms it.
    void setPausedInBackground(bool paused);

    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] bool isTimerActive() const;
    /// Whether a run is under way.
    [[nodiscard]] bool isRunning() const { return m_running; }

Q_SIGNALS:
    /// A run has ended (not emitted for a run stop() forgot).
    void ran();

private:
    static QCoro::Task<> drive(QPointer<Poller> self, Work work, quint64 generation);
    void applicationStateChanged(Qt::ApplicationState state);

    Work m_work;
    QTimer *m_timer;
    QMetaObject::Connection m_lifecycle;
    bool m_started = false;
    bool m_running = false;
    bool m_pausedInBackground = false;
    quint64 m_generation = 0;
};
