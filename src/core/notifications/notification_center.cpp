#include "core/notifications/notification_center.h"

#include "core/log.h"
#include "core/notifications/dbus_desktop_notifier.h"
#include "core/poller.h"

#include <QPointer>
#include <optional>

const ServiceProvider<NotificationCenter> notificationCenterProvider(
    [](ProviderContainer &) { return std::make_unique<NotificationCenter>(); });

namespace notification_center {
namespace {

const QString kTitle = QStringLiteral("Zelqa");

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
} // namespace notification_center

NotificationCenter::NotificationCenter(QObject *parent)
    : NotificationCenter(
        std::make_shared<DbusDesktopNotifier>(notification_center::kTitle), kInterval, parent)
{ }

NotificationCenter::NotificationCenter(
    std::shared_ptr<DesktopNotifier> notifier, std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_notifier(std::move(notifier))
    , m_poller(new Poller(
          interval, [this] { return poll(); }, this))
{
    m_poller->setPausedInBackground(true);
}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::setFeed(NotificationFeed feed)
{
    m_feed = std::move(feed);
}

bool NotificationCenter::isPolling() const
{
    return m_poller->isRunning();
}

bool NotificationCenter::isPollTimerActive() const
{
    return m_poller->isTimerActive();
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
    m_poller->start();
    m_poller->runNow(); // only primes
}

QCoro::Task<> NotificationCenter::stop()
{
    m_running = false;
    ++m_run;
    m_poller->stop();
    co_return;
}

QCoro::Task<> NotificationCenter::poll()
{
    if (!m_running || !m_feed.fetch) {
        co_return;
    }
    const quint64 run = m_run;
    QPointer<NotificationCenter> self(this);
    // A copy: the feed may be replaced while this waits.
    const auto fetch = m_feed.fetch;
    std::optional<std::vector<NotificationFeedItem>> reply;
    try {
        reply = co_await fetch();
    } catch (...) {
        // Server down, refused or a reply that does not parse: the next tick tries again.
    }
    if (!self || run != m_run || !reply) {
        co_return; // a failure, or stopped meanwhile: the reply belongs to a finished run
    }
    if (m_feed.fetched) {
        m_feed.fetched();
    }

    if (m_primed) {
        // From the last to the first: with a newest-first list the newest pop-up comes last.
        for (auto it = reply->crbegin(); it != reply->crend(); ++it) {
            if (!it->read && !m_seen.contains(it->id)) {
                showLocal(it->id, it->message);
            }
        }
    }
    m_primed = true;
    m_seen.clear();
    for (const NotificationFeedItem &item : *reply) {
        m_seen.insert(item.id);
    }
}

void NotificationCenter::showLocal(const QString &id, const QString &body)
{
    notification_center::showDropping(m_notifier, popupId(id), body);
}

QCoro::Task<> NotificationCenter::ensureInit()
{
    if (m_initialised) {
        co_return;
    }
    m_initialised = true; // tried once per process, whatever the outcome
    std::shared_ptr<DesktopNotifier> notifier = m_notifier;
    try {
        if (const std::optional<QString> reason = co_await notifier->initialise()) {
            zLog() << "local notifications init failed: " << *reason;
        }
    } catch (const std::exception &error) {
        zLog() << "local notifications init failed: " << error.what();
    } catch (...) {
        zLog() << "local notifications init failed: unknown error";
    }
}
