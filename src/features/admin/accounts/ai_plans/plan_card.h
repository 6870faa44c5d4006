#pragma once

#include "data/admin/admin_accounts_repository.h"
#include "features/admin/admin_person_card.h"

/// "plan · account", leaving out an empty plan name.
[[nodiscard]] QString planSubtitle(const VaultAccount &account);

/// Paints the bought plans: the product and plan with the state's badge, the days it was
/// bought and ends, what it cost and for how many customers, and a bar of how much of it has
/// passed.
[[nodiscard]] AdminCardDelegate<VaultAccount> *planCards();
