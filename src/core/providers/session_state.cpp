#include "core/providers/session_state.h"

#include <QList>

namespace session_state {
namespace {

// Filled while the program's providers are constructed, before main().
QList<std::function<void(ProviderContainer &)>> &resets()
{
    static QList<std::function<void(ProviderContainer &)>> list;
    return list;
}

} // namespace

void resetAll(ProviderContainer &container)
{
    for (const auto &reset : std::as_const(resets())) {
        reset(container);
    }
}

void registerReset(std::function<void(ProviderContainer &)> reset)
{
    resets().append(std::move(reset));
}

} // namespace session_state
