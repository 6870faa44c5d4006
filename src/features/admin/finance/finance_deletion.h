#pragma once

#include "features/admin/admin_action.h"
#include "features/admin/admin_form_scaffold.h"

class QWidget;

/// Deleting an expense or a capital entry, the same from its list as from its form: asks why,
/// notices "Deleted." and reloads the list of its kind and the overview.
namespace finance_deletion {

/// What the entry form's delete button does for entry `id`.
[[nodiscard]] AdminDeletion entryDeletion(bool isExpense, qint64 id);
/// The same from `page`, the list; the caller adds its busy mark and sends with entrySend().
[[nodiscard]] AdminAction entryAction(QWidget *page, bool isExpense);
/// Deletes entry `id` with the reason given.
[[nodiscard]] AdminAction::SendText entrySend(bool isExpense, qint64 id);

} // namespace finance_deletion
