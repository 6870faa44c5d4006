#pragma once

class QWidget;
struct FinanceRow;

/// The "Overview" tab: the totals, the ways to the start date and the unorganised data, and
/// one card per product or tool line. Every figure is the server's; nothing is summed here.
[[nodiscard]] QWidget *makeFinanceOverviewTab();

/// The totals card: capital, income, expenses (negated: spending shows below zero) and the
/// balance in bold.
[[nodiscard]] QWidget *makeFinanceTotalsCard(const FinanceRow &totals);
/// A line's card; it opens the line's page only when the line has a key.
[[nodiscard]] QWidget *makeFinanceLineCard(const FinanceRow &line);
