/*
 * Tries one reply as payroll, returns, loan and staff records, then as a page of contracts taken
 * from the whole reply.
 */
#include "models/admin/finance/finance_hr.h"
#include "../reply_readers.h"
#include "models/admin/finance/staff_contract.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<PayrollLine, PayrollLatest, PayrollPeriodRow, PayrollData, ReturnRow,
        ReturnsSummary, ReturnsData, RepaymentRow, LoanRow, LoanTotals, LoansData, IdName, StaffRow,
        StaffMetrics, StaffOptions, StaffDirectory, StaffContract, StaffChoice>(reply);
    fuzz::attempt([&] { (void)ContractsPage::fromReply(reply); });
}
