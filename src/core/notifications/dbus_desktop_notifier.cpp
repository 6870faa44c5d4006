#include "core/notifications/dbus_desktop_notifier.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>
#include <stdexcept>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Long enough for the bus to start an activatable service, short enough not to hold up sign-in.
constexpr int kInitTimeoutMs = 5000;
// The server's default display time.
constexpr int kDefaultExpiry = -1;

/// Sends `message` on the session bus and ends with the reply; fails with the bus's error.
QCoro::Task<QDBusMessage> call(QDBusMessage message, int timeoutMs = -1)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        const QString reason = QStringLiteral("no session bus: ") + bus.lastError().message();
        throw std::runtime_error(reason.toStdString());
    }
    const QDBusPendingCall pending = bus.asyncCall(message, timeoutMs);
    QDBusMessage reply = co_await pending;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw std::runtime_error(reply.errorMessage().toStdString());
    }
    co_return reply;
}

} // namespace

DbusDesktopNotifier::DbusDesktopNotifier(QString appName) : m_appName(std::move(appName)) { }

QCoro::Task<> DbusDesktopNotifier::initialise()
{
    auto message = QDBusMessage::createMethodCall(
        kService, kPath, kInterface, QStringLiteral("GetServerInformation"));
    co_await call(std::move(message), kInitTimeoutMs);
}

QCoro::Task<> DbusDesktopNotifier::show(quint32 id, QString title, QString body)
{
    auto message = QDBusMessage::createMethodCall(
        kService, kPath, kInterface, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    message << m_appName << id << QString() << title << body << QStringList() << QVariantMap()
            << kDefaultExpiry;
    co_await call(std::move(message));
}
