/*
 * Wraps a button's busy switch in a callback that does nothing once the button is destroyed.
 */
#include "features/admin/vpn/vpn_card_parts.h"

#include <QPointer>

namespace vpn_card {

std::function<void(bool)> busyOf(QuibButton *button)
{
    return [guarded = QPointer<QuibButton>(button)](bool busy) {
        if (guarded) {
            guarded->setBusy(busy);
        }
    };
}

} // namespace vpn_card
