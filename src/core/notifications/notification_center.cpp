#include "core/notifications/notification_center.h"

#include "core/log.h"
#include "core/notifications/dbus_desktop_notifier.h"
#include "features/notifications/notifications_repository.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <optional>

const ServiceProvider<NotificationCenter> notificationCenterProvider(
    [](ProviderContainer &c) { return std::make_unique<NotificationCenter>(c); });

namespace {

const QString kTitle = QStringLiteral("Zelqa");

bool inForeground()
{
    // Without a GUI (a tool, a test without windows) there is no background to pause for.
    return !qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// Holds the notifier, not the centre: a pop-up may still be under way when the centre goes.
QCoro::Task<> showDropping(std::shared_ptr<DesktopNotifier> notifier, quint32 id, QString body)
{
    try {
        co_await notifier->show(id, kTitle, std::move(body));
    } catch (const std::exception &error) {
        zLog() << "show notification failed: " << error.what();
    } catch (...) {
        zLog() << "show notification failed: unknown error";
    }
}

} // namespace

NotificationCenter::NotificationCenter(ProviderContainer &container, QObject *parent)
    : NotificationCenter(container, std::make_shared<DbusDesktopNotifier>(kTitle), kInterval,
        parent)
{
}

NotificationCenter::NotificationCenter(ProviderContainer &container,
    std::shared_ptr<DesktopNotifier> notifier, std::chrono::milliseconds interval,
    QObject *parent)
    : QObject(parent),
      m_container(container),
      m_notifier(std::move(notifier)),
      m_timer(new QTimer(this))
{
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, [this] { poll(); });
}

NotificationCenter::~NotificationCenter() = default;

bool NotificationCenter::isPollTimerActive() const
{
    return m_timer->isActive();
}

quint32 NotificationCenter::popupId(const QString &notificationId)
{
    // FNV-1a over the UTF-8 bytes, kept to 31 bits so it is non-negative in any id type.
    quint32 hash = 2166136261u;
    const QByteArray bytes = notificationId.toUtf8();
    for (const char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash & 0x7FFFFFFFu;
}

QCoro::Task<> NotificationCenter::start()
{
    if (m_running) {
        co_return;
    }
    m_running = true;
    m_primed = false;
    m_seen.clear();
    const quint64 run = ++m_run;
    QPointer<NotificationCenter> self(this);
    co_await ensureInit();
    if (!self || run != m_run) {
        co_return; // stopped while the set-up ran
    }
    observeLifecycle(true);
    poll(); // only primes
    if (inForeground()) {
        m_timer->start();
    }
}

QCoro::Task<> NotificationCenter::stop()
{
    m_running = false;
    ++m_run;
    m_polling = false;
    m_timer->stop();
    observeLifecycle(false);
    co_return;
}

void NotificationCenter::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    if (!m_running || !m_observing) {
        return;
    }
    if (state == Qt::ApplicationActive) {
        poll();
        if (!m_timer->isActive()) {
            m_timer->start();
        }
    } else {
        m_timer->stop();
    }
}

void NotificationCenter::observeLifecycle(bool observe)
{
    disconnect(m_lifecycle);
    m_lifecycle = {};
    m_observing = observe;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (observe && app) {
        m_lifecycle = connect(app, &QGuiApplication::applicationStateChanged, this,
            &NotificationCenter::didChangeAppLifecycleState);
    }
}

QCoro::Task<> NotificationCenter::poll()
{
    if (!m_running || m_polling) {
        co_return;
    }
    m_polling = true;
    const quint64 run = m_run;
    QPointer<NotificationCenter> self(this);
    std::optional<NotificationList> reply;
    try {
        reply = co_await m_container.read(notificationsRepositoryProvider).list();
    } catch (...) {
        // Server down, refused or a reply that does not parse: the next tick tries again.
    }
    if (!self || run != m_run) {
        co_return; // stopped meanwhile: the reply belongs to a finished run
    }
    m_polling = false;
    if (!reply) {
        co_return;
    }

    m_container.invalidate(notificationsProvider);

    if (m_primed) {
        // From the last to the first: with a newest-first list the newest pop-up comes last.
        for (auto it = reply->items.crbegin(); it != reply->items.crend(); ++it) {
            if (!it->read && !m_seen.contains(it->id)) {
                showLocal(it->id, it->message);
            }
        }
    }
    m_primed = true;
    m_seen.clear();
    for (const AppNotification &n : reply->items) {
        m_seen.insert(n.id);
    }
}

void NotificationCenter::showLocal(const QString &id, const QString &body)
{
    showDropping(m_notifier, popupId(id), body);
}

QCoro::Task<> NotificationCenter::ensureInit()
{
    if (m_initialised) {
        co_return;
    }
    m_initialised = true; // tried once per process, whatever the outcome
    std::shared_ptr<DesktopNotifier> notifier = m_notifier;
    try {
        co_await notifier->initialise();
    } catch (const std::exception &error) {
        zLog() << "local notifications init failed: " << error.what();
    } catch (...) {
        zLog() << "local notifications init failed: unknown error";
    }
}
