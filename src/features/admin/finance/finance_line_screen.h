#pragma once

#include "models/finance_money.h"
#include "widgets/page_scaffold.h"

#include <QString>

/// A product or tool line's page: its totals for the period and the records behind them.
class FinanceLineScreen : public PageScaffold
{
    Q_OBJECT

public:
    FinanceLineScreen(const QString &key, const QString &title, QWidget *parent = nullptr);
};

namespace finance_line_screen {

[[nodiscard]] QWidget *lineBody(const FinanceLineDetail &line);

} // namespace finance_line_screen
