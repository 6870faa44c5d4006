#pragma once

// What the VPN widget cards that remain (plans, orders) share.

#include "widgets/quib/quib_button.h"

#include <functional>

namespace vpn_card {

/// Marks `button` busy or free again, for as long as it exists.
[[nodiscard]] std::function<void(bool)> busyOf(QuibButton *button);

} // namespace vpn_card
