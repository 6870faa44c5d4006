/*
 * Turns a device record into the words and colour of its card, and sends the remove and allow
 * requests. The functions keep no state between calls, so a painted row and a widget can share
 * them. detailOf() builds on activityOf(), and both request coroutines resolve the numeric id
 * before they touch the repository.
 */
#include "features/admin/vpn/vpn_device_row.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/vpn_texts.h"
#include "widgets/quib/quib_badge.h"

#include <QStringList>

namespace vpn_device_row {

QString nameOf(const VpnDevice &device)
{
    QStringList parts;
    // Model "Pixel 8" with OS version "Android 15" gives "Pixel 8 · Android 15"; if one is empty,
    // the other stands alone without a separator.
    for (const QString &part : { device.model, device.osVersion }) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    if (!parts.isEmpty()) {
        return parts.join(QStringLiteral(" · "));
    }
    return vpnCap(device.platform.value_or(QStringLiteral("device")));
}

QString activityOf(const VpnDevice &device)
{
    if (device.state.is(VpnDeviceState::Removed)) {
        return QStringLiteral("removed ") + vpnAgo(device.revokedAt);
    }
    if (device.state.is(VpnDeviceState::Online)) {
        // The age is added only when the time was sent; otherwise the state is given without one.
        return device.connectedAt.sent ? QStringLiteral("connected ") + vpnAgo(device.connectedAt)
                                       : QStringLiteral("online");
    }
    return device.lastSeenAt.sent ? QStringLiteral("seen ") + vpnAgo(device.lastSeenAt)
                                  : QStringLiteral("never seen");
}

QString detailOf(const VpnDevice &device)
{
    // Online since 5 minutes on "ios" with app version "2.0" reads "connected 5 minutes ago · Ios
    // 2.0", if vpnCap() raises just the first letter.
    QString detail = activityOf(device) + QStringLiteral(" · ")
        + (device.platform ? vpnCap(*device.platform) : QStringLiteral("—")) + u' '
        + device.appVersion;
    if (device.protocol) {
        detail += QStringLiteral(" · protocol ") + *device.protocol;
    }
    return detail;
}

std::optional<QString> errorOf(const VpnDevice &device)
{
    // nullopt, not an empty string, tells the caller to leave the error line out altogether.
    if (!device.lastError) {
        return std::nullopt;
    }
    return *device.lastError + QStringLiteral(" (") + vpnAgo(device.lastErrorAt) + u')';
}

QuibAppearance appearanceOf(const StatusWord<VpnDeviceState> &state)
{
    switch (state.kind) {
    case VpnDeviceState::Online:
        return QuibAppearance::success;
    case VpnDeviceState::Removed:
        return QuibAppearance::danger;
    default:
        return QuibAppearance::neutral;
    }
}

QCoro::Task<QString> removeDevice(VpnId device, QString reason)
{
    const qint64 id = device.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).removeDevice(id, reason);
}

// As with a removal, a missing numeric id fails inside the task, so the caller's action reports it
// and no request goes out.
QCoro::Task<QString> allowDevice(VpnId device)
{
    const qint64 id = device.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).allowDevice(id);
}

QString removeHint()
{
    return QStringLiteral("Reason (optional). It is blocked for good, the customer is "
                          "signed out everywhere and their VPN keys change.");
}

} // namespace vpn_device_row
