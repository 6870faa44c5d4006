/*
 * Repeats a piece of asynchronous work from a QTimer and on changes of the application's state.
 * Both triggers go through runNow(), which admits one run at a time and hands it to the coroutine
 * drive(). A generation number marks the run, so one that outlives stop() can no longer change the
 * poller's state.
 */
#include "core/poller.h"

#include "core/log.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace poller {
namespace {

bool inForeground()
{
    // Without a GUI (a tool, a test without windows) there is no background to rest in.
    return !qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace
} // namespace poller

Poller::Poller(std::chrono::milliseconds interval, Work work, QObject *parent)
    : QObject(parent)
    , m_work(std::move(work))
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, &Poller::runNow);
}

Poller::~Poller() = default;

void Poller::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_lifecycle = connect(
            app, &QGuiApplication::applicationStateChanged, this, &Poller::applicationStateChanged);
    }
    if (!m_pausedInBackground || poller::inForeground()) {
        m_timer->start();
    }
}

void Poller::stop()
{
    m_started = false;
    m_running = false;
    // A run still suspended in drive() holds the old number, so when it ends it neither clears
    // m_running for a newer run nor emits ran().
    ++m_generation;
    m_timer->stop();
    disconnect(m_lifecycle);
}

void Poller::runNow()
{
    if (m_running) {
        return;
    }
    // Set before drive(), whose coroutine starts at once: work that finishes without suspending
    // clears the flag inside that call.
    m_running = true;
    drive(this, m_work, m_generation);
}

void Poller::setInterval(std::chrono::milliseconds interval)
{
    m_timer->setInterval(interval);
    if (m_timer->isActive()) {
        m_timer->start();
    }
}

void Poller::setPausedInBackground(bool paused)
{
    // Takes effect at the next start() or state change; a timer already running is not touched.
    m_pausedInBackground = paused;
}

bool Poller::isTimerActive() const
{
    return m_timer->isActive();
}

void Poller::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        runNow();
        if (!m_timer->isActive()) {
            m_timer->start();
        }
    } else if (m_pausedInBackground) {
        m_timer->stop();
    }
}

// Static, with its own copy of the work, because the coroutine can outlive the Poller; self is
// null by then.
QCoro::Task<> Poller::drive(QPointer<Poller> self, Work work, quint64 generation)
{
    try {
        co_await work();
    } catch (const std::exception &error) {
        zLog() << "poll failed: " << error.what();
    } catch (...) {
        zLog() << "poll failed";
    }
    if (self && self->m_generation == generation) {
        self->m_running = false;
        Q_EMIT self->ran();
    }
}
