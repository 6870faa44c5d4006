#pragma once

#include <QCoro/QCoroTask>
#include <optional>

class QWidget;

/// Asks for a number of days from 1 to 3650 in a sheet over `context`'s window: the heading
/// "Add days", a field that takes digits only, starting at "30" (or at `previous`, asked again
/// after a refusal), and the button "Add days". Anything else leaves the sheet open; nothing
/// when it is dismissed.
QCoro::Task<std::optional<int>> promptDays(QWidget *context, std::optional<int> previous = {});
