/*
 * Fills the finance section's tab bar in display order, giving each tab a caption, a function that
 * makes its view, and a life. Money and Audit are kept once made; the others are made anew on each
 * visit, so whatever their widgets held is gone after leaving.
 */
#include "features/admin/finance/finance_tabs.h"

#include "features/admin/finance/finance_audit_tab.h"
#include "features/admin/finance/finance_entries_page.h"
#include "features/admin/finance/finance_money_tab.h"
#include "features/admin/finance/finance_overview_tab.h"
#include "features/admin/finance/hr/finance_contracts_tab.h"
#include "features/admin/finance/hr/finance_loans_tab.h"
#include "features/admin/finance/hr/finance_payroll_tab.h"
#include "features/admin/finance/hr/finance_returns_tab.h"
#include "features/admin/finance/hr/finance_staff_tab.h"

FinanceTabs::FinanceTabs(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Finance"), QStringLiteral("finance"), parent)
{
    setObjectName(QStringLiteral("financeTabs"));
    addTab(QStringLiteral("Overview"), &makeFinanceOverviewTab, TabLife::fresh);
    // A constructor has no address to pass, so view classes are wrapped in a lambda where the make
    // functions go by pointer.
    addTab(
        QStringLiteral("Money"), [] { return new FinanceMoneyTab; }, TabLife::kept);
    addTab(
        QStringLiteral("Audit"), [] { return new FinanceAuditTab; }, TabLife::kept);
    addTab(QStringLiteral("Expenses"), &makeFinanceExpensesTab, TabLife::fresh);
    addTab(QStringLiteral("Capital"), &makeFinanceCapitalTab, TabLife::fresh);
    addTab(
        QStringLiteral("Loans"), [] { return new FinanceLoansTab; }, TabLife::fresh);
    addTab(
        QStringLiteral("Staff"), [] { return new FinanceStaffTab; }, TabLife::fresh);
    addTab(
        QStringLiteral("Payroll"), [] { return new FinancePayrollTab; }, TabLife::fresh);
    addTab(
        QStringLiteral("Returns"), [] { return new FinanceReturnsTab; }, TabLife::fresh);
    addTab(QStringLiteral("Contracts"), &makeFinanceContractsTab, TabLife::fresh);
    // Comes after the tabs are added: index 0 is the first one, so a tab added ahead of Overview
    // would become the opening one.
    showTab(0);
}
