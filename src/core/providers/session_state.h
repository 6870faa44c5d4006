#pragma once

#include "core/providers/provider_container.h"

#include <functional>

/// State cells that belong to one signed-in session (list filters, search texts): they keep
/// their value while the container lives, and every new sign-in starts them afresh, so one
/// account never finds another's filters. Declared like any state cell:
///
///     const SessionStateProvider<QString> adminUsersSearchProvider(QString());
namespace session_state {

/// Puts every session cell `container` holds back to its initial value.
void resetAll(ProviderContainer &container);

/// Adds a reset to the ones resetAll() runs; session cells call it as they are made.
void registerReset(std::function<void(ProviderContainer &)> reset);

} // namespace session_state

template <typename T> class SessionStateProvider : public StateProvider<T>
{
public:
    explicit SessionStateProvider(T initial)
        : StateProvider<T>(std::move(initial))
    {
        session_state::registerReset([this](ProviderContainer &container) {
            // Only cells the container made: resetting must not create the others.
            if (container.contains(this->key())) {
                container.set(*this, container.initialOf(*this));
            }
        });
    }
    SessionStateProvider(const SessionStateProvider &) = delete;
    SessionStateProvider &operator=(const SessionStateProvider &) = delete;
};
