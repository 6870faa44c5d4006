#pragma once

class VpnList;

// The three list tabs of the VPN administration, each a VpnList of its own.

/// Customers, searched by e-mail, phone or name; a card opens the customer's page.
[[nodiscard]] VpnList *makeVpnCustomersTab();
/// Payments by review state, searched by the customer's e-mail or phone.
[[nodiscard]] VpnList *makeVpnPaymentsTab();
/// Devices by state, searched by the customer or the device.
[[nodiscard]] VpnList *makeVpnDevicesTab();
