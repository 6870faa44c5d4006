#pragma once

#include "features/admin/admin_action.h"

class PageScaffold;
class QToolButton;

/// What the finance pages that delete share: the red delete icon in the title bar, and the
/// deletion of an expense or a capital entry, the same from its list as from its form.
namespace finance_deletion {

/// A red delete icon at the end of `page`'s title bar, named "deleteRecord", with `toolTip`.
[[nodiscard]] QToolButton *addDeleteIcon(PageScaffold *page, const QString &toolTip);

/// Deleting an expense (or a capital entry) from `page`: asks why, notices "Deleted." and
/// reloads the list of its kind and the overview. The caller adds its busy mark and sends
/// with entrySend().
[[nodiscard]] AdminAction entryAction(QWidget *page, bool isExpense);
/// Deletes entry `id` with the reason given.
[[nodiscard]] AdminAction::SendText entrySend(bool isExpense, qint64 id);

} // namespace finance_deletion
