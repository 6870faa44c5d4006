#pragma once

#include "features/admin/admin_detail_page.h"
#include "models/admin/finance/finance_money.h"

#include <QString>

/// A product or tool line's page: its totals for the period and the records behind them.
class FinanceLineScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    FinanceLineScreen(const QString &key, const QString &title, QWidget *parent = nullptr);
};

namespace finance_line_screen {

/// The page's content, for the page's column.
[[nodiscard]] QWidget *lineBody(const FinanceLineDetail &line);

} // namespace finance_line_screen
