#pragma once

// The class form's date and time pickers, each a dialog that does not block.

#include <QCoro/QCoroTask>
#include <QDate>
#include <QTime>
#include <optional>

class QWidget;

namespace studio_pickers {

/// A day from yesterday (24 hours ago) to 365 days ahead, opening on `held` (held to that
/// range) or today; nothing when dismissed.
QCoro::Task<std::optional<QDate>> pickDate(QWidget *over, std::optional<QDate> held);
/// A time of day, opening on `held` or 10:00; nothing when dismissed.
QCoro::Task<std::optional<QTime>> pickTime(QWidget *over, std::optional<QTime> held);

} // namespace studio_pickers
