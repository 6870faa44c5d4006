#pragma once

#include "features/admin/admin_action.h"
#include "features/admin/admin_form_scaffold.h"

class QWidget;

/// Deleting an expense or a capital entry, the same from its list as from its form: asks why,
/// notices "Deleted." and reloads the list of its kind and the overview.
namespace finance_deletion {

/// What the entry form's delete button does for entry `id`.
[[nodiscard]] AdminDeletion entryDeletion(bool isExpense, qint64 id);
/// The same from the list: `action` (its page and the row's busy mark) asks and notices as the
/// form does; the caller sends with entrySend().
[[nodiscard]] AdminAction entryAction(AdminAction action, bool isExpense);
/// Deletes entry `id` with the reason given.
[[nodiscard]] AdminAction::SendText entrySend(bool isExpense, qint64 id);

} // namespace finance_deletion
