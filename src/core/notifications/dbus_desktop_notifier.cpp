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

/// Sends `message` on the session bus and ends with the reply, which is an error message when
/// the bus or the service refused it.
QCoro::Task<QDBusMessage> send(QDBusMessage message, int timeoutMs = -1)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        co_return QDBusMessage::createError(QDBusError::Disconnected,
            QStringLiteral("no session bus: ") + bus.lastError().message());
    }
    co_return co_await bus.asyncCall(message, timeoutMs);
}

} // namespace

DbusDesktopNotifier::DbusDesktopNotifier(QString appName)
    : m_appName(std::move(appName))
{ }

QCoro::Task<std::optional<QString>> DbusDesktopNotifier::initialise()
{
    auto message = QDBusMessage::createMethodCall(
        kService, kPath, kInterface, QStringLiteral("GetServerInformation"));
    // No exception for a missing service: the first one thrown reads the unwinding tables,
    // half a megabyte, at every start on such a desktop.
    const QDBusMessage reply = co_await send(std::move(message), kInitTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        co_return reply.errorMessage();
    }
    co_return std::nullopt;
}

QCoro::Task<> DbusDesktopNotifier::show(quint32 id, QString title, QString body)
{
    auto message
        = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    message << m_appName << id << QString() << title << body << QStringList() << QVariantMap()
            << kDefaultExpiry;
    const QDBusMessage reply = co_await send(std::move(message));
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw std::runtime_error(reply.errorMessage().toStdString());
    }
}
