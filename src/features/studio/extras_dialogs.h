#pragma once

// The questions the class extras page asks before a recording is uploaded or deleted.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace extras_dialogs {

/// "Who can watch it?": true for "Share with learners", false for "Staff only", nothing when
/// dismissed.
QCoro::Task<std::optional<bool>> askWhoCanWatch(QWidget *parent);
/// "Delete recording?" with a reason: the reason without surrounding blanks (maybe empty) on
/// "Delete", nothing on "Cancel".
QCoro::Task<std::optional<QString>> askDeleteReason(QWidget *parent);

} // namespace extras_dialogs
