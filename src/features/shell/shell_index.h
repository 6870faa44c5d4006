#pragma once

#include "core/providers/provider_container.h"

/// The position of the selected destination in the current table. Readers clamp it to the
/// table without writing the clamped value back; it outlives sign-outs.
extern const StateProvider<int> shellIndexProvider;
