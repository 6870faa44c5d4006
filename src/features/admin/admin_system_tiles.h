#pragma once

// The system hub opens the screens of other admin areas: they are handed to it from here,
// where the console is put together, so no area includes another.

#include "features/admin/system/admin_system_screen.h"

#include <vector>

/// The hub's tiles, in the order shown.
[[nodiscard]] std::vector<SysTile> systemTiles();
