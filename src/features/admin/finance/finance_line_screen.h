#pragma once

#include "models/finance_money.h"

#include <QString>

class QWidget;

/// A product or tool line's page: its totals for the period and the records behind them.
[[nodiscard]] QWidget *makeFinanceLineScreen(const QString &key, const QString &title);

namespace finance_line_screen {

[[nodiscard]] QWidget *lineBody(const FinanceLineDetail &line);

} // namespace finance_line_screen
