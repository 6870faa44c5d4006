#pragma once

#include "models/admin/admin_vpn.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

enum class QuibAppearance;

/// What a device's card shows and sends, painted in the devices list or as a widget on the
/// customer's page.
namespace vpn_device_row {

/// "model · os_version", else the platform capitalised, else "Device".
[[nodiscard]] QString nameOf(const VpnDevice &device);
/// "connected 5 minutes ago", "online", "removed 2 days ago", "seen 1 hour ago", "never seen".
[[nodiscard]] QString activityOf(const VpnDevice &device);
/// The activity, the platform with the app's version, and the protocol when known.
[[nodiscard]] QString detailOf(const VpnDevice &device);
/// "Handshake failed (2 days ago)"; none without an error.
[[nodiscard]] std::optional<QString> errorOf(const VpnDevice &device);
/// Green online, red removed, grey otherwise.
[[nodiscard]] QuibAppearance appearanceOf(const StatusWord<VpnDeviceState> &state);

/// Blocks the device for good; a row without a numeric id fails here and sends nothing.
[[nodiscard]] QCoro::Task<QString> removeDevice(VpnId device, QString reason);
[[nodiscard]] QCoro::Task<QString> allowDevice(VpnId device);
/// The hint of the reason asked before a removal.
[[nodiscard]] QString removeHint();

} // namespace vpn_device_row
