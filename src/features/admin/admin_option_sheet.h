#pragma once

#include "features/admin/admin_filter_bar.h"

#include <QCoro/QCoroTask>

class QWidget;

/// The rows of an option sheet.
struct AdminOptionSheet
{
    /// Names the sheet "<name>Sheet" and its rows "<name>:<key>" ("any" for the absent key).
    QString name;
    /// Shown in capitals over the rows; none when empty.
    QString title;
    /// In the order shown; the no-filter row ("Any", "All ...") first where the caller has one.
    AdminFilterOptions options;
};

/// Lets the admin pick one option in a bottom sheet over `context`'s window; the row whose key
/// equals `current` carries the check mark. Completes with the key picked, or with nothing
/// when the sheet was dismissed, which changes nothing.
QCoro::Task<std::optional<AdminFilterKey>> pickAdminOption(
    QWidget *context, AdminOptionSheet sheet, AdminFilterKey current);
