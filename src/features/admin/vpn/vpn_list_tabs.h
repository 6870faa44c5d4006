#pragma once

class VpnList;

// The payments tab of the VPN administration, a VpnList of its own.

/// Payments by review state, searched by the customer's e-mail or phone.
[[nodiscard]] VpnList *makeVpnPaymentsTab();
