#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/finance/finance.h"

class QWidget;

/// The "Overview" tab: the totals, the ways to the start date and the unorganised data, and
/// one card per product or tool line. Every figure is the server's; nothing is summed here.
[[nodiscard]] QWidget *makeFinanceOverviewTab();

/// The totals card: capital, income, expenses (negated: spending shows below zero) and the
/// balance in bold.
[[nodiscard]] QWidget *makeFinanceTotalsCard(const FinanceRow &totals);
/// A line's card: its figures under its name, its balance at the end in green or red.
[[nodiscard]] AdminCardDelegate<FinanceRow>::Shape financeLineShape();
