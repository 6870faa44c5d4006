#pragma once

#include "widgets/pages/page_scaffold.h"

struct PayrollData;

/// The "Payroll" tab: the latest payroll with its statutory figures and staff lines, and the
/// history. Its floating button prepares a month's draft; "Statutory rates" edits the rates.
class FinancePayrollTab : public PageScaffold
{
    Q_OBJECT

public:
    explicit FinancePayrollTab(QWidget *parent = nullptr);
};

/// The tab's content for one reply.
[[nodiscard]] QWidget *makePayrollBody(const PayrollData &payroll);
