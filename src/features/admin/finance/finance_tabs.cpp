#include "features/admin/finance/finance_tabs.h"

#include "features/admin/finance/finance_audit_tab.h"
#include "features/admin/finance/finance_entries_page.h"
#include "features/admin/finance/finance_money_tab.h"
#include "features/admin/finance/finance_overview_tab.h"
#include "features/admin/hr/finance_contracts_tab.h"
#include "widgets/placeholder_page.h"

FinanceTabs::FinanceTabs(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Finance"), QStringLiteral("finance"), parent)
{
    setObjectName(QStringLiteral("financeTabs"));
    const auto placeholder = [](const QString &label) -> MakePage {
        return [label] { return new PlaceholderPage(label); };
    };
    addTab(QStringLiteral("Overview"), &makeFinanceOverviewTab, TabLife::fresh);
    addTab(QStringLiteral("Money"), &makeFinanceMoneyTab, TabLife::kept);
    addTab(QStringLiteral("Audit"), &makeFinanceAuditTab, TabLife::kept);
    addTab(QStringLiteral("Expenses"), &makeFinanceExpensesTab, TabLife::fresh);
    addTab(QStringLiteral("Capital"), &makeFinanceCapitalTab, TabLife::fresh);
    for (const QString &label : { QStringLiteral("Loans"), QStringLiteral("Staff"),
             QStringLiteral("Payroll"), QStringLiteral("Returns") }) {
        addTab(label, placeholder(label), TabLife::fresh);
    }
    addTab(QStringLiteral("Contracts"), &makeFinanceContractsTab, TabLife::fresh);
    showTab(0);
}
