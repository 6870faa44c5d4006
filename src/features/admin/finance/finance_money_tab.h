#pragma once

#include "features/admin/admin_detail_page.h"
#include "models/admin/finance/finance_money.h"
#include "widgets/async_value_view.h"

#include <QString>

/// The "Money" tab: every account with money in, out and held, the total, and the way into a
/// new transfer. Loads when first made (its tab first shown) and keeps what it loaded; each
/// load shows the spinner.
class FinanceMoneyTab : public AsyncValueView<MoneyOverview>
{
public:
    explicit FinanceMoneyTab(QWidget *parent = nullptr);
};

/// An account's page: its balance, where counting starts, the statement newest first.
class FinanceAccountScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    FinanceAccountScreen(qint64 id, const QString &name, QWidget *parent = nullptr);
};

namespace finance_money_tab {

/// The tab's content for a loaded reply; `reload` loads the tab again.
[[nodiscard]] QWidget *moneyBody(const MoneyOverview &money, std::function<void()> reload);
/// The account page's content, for the page's column.
[[nodiscard]] QWidget *accountBody(const AccountStatement &account, std::function<void()> reload);

} // namespace finance_money_tab
