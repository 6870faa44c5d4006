#pragma once

// The HR side of finance under "/admin/finance": payroll and its rates, statutory returns,
// loans and their repayments, the staff directory. A write gives the server's "message", or
// the method's own words when the reply has none (an empty 2xx body counts as done). The staff
// contracts under "/admin/finance/contracts" live here too: one read per filter and one write.

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/admin/finance/finance_hr.h"
#include "models/admin/finance/staff_contract.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class ApiClient;

/// A payroll draft for a month. Amounts go out as typed, the server reads them and says
/// what it refuses; a blank amount or blank notes are left out.
struct PayrollDraft
{
    QString periodMonth;
    /// JSON key and typed text, in the form's order.
    std::vector<std::pair<QString, QString>> amounts;
    QString notes;
};

/// The statutory rates as typed, every key sent, in the form's order.
struct RatesDraft
{
    std::vector<std::pair<QString, QString>> rates;
};

/// A loan repayment; the amount as typed. A blank method or reference is left out.
struct RepaymentDraft
{
    QString amount;
    QString paidAt;
    QString method;
    QString reference;
};

/// A new staff member, texts as typed; every blank text is left out.
struct StaffDraft
{
    /// The bank choice that asks for a typed name.
    static constexpr auto kOtherBank = "other";

    QString firstName;
    QString lastName;
    QString phone;
    QString email;
    QString basicSalary;
    QString status;
    std::optional<qint64> positionId;
    std::optional<qint64> departmentId;
    std::optional<qint64> employmentTypeId;
    /// A bank's name, "other", or none.
    std::optional<QString> bank;
    /// Sent only with the bank "other".
    QString bankNameOther;
    QString bankAccountNumber;
    QString mobileMoney;
};

/// What a new contract sends, in this order.
struct ContractDraft
{
    qint64 staffId = 0;
    QDate startDate;
    /// Open-ended without one.
    std::optional<QDate> endDate;
    double basicSalary = 0;
    QString contractType;
    QString status;
    QString notes;
};

/// One endpoint per method; keeps nothing. Failures reach the caller unchanged.
class FinanceHrRepository
{
public:
    explicit FinanceHrRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<PayrollData> payroll();
    QCoro::Task<QString> preparePayroll(PayrollDraft draft);
    QCoro::Task<QString> saveRates(RatesDraft draft);

    QCoro::Task<ReturnsData> returns();
    /// "reference" goes out only when given.
    QCoro::Task<QString> markReturnPaid(
        qint64 id, QString paidAt, std::optional<QString> reference);
    /// POST without a body.
    QCoro::Task<QString> markReturnPending(qint64 id);

    QCoro::Task<LoansData> loans();
    QCoro::Task<LoanRow> loan(qint64 id);
    QCoro::Task<QString> repay(qint64 loanId, RepaymentDraft draft);
    /// DELETE with the body {"reason": reason}.
    QCoro::Task<QString> removeRepayment(qint64 loanId, qint64 repaymentId, QString reason);

    /// "q" only for a search text that is not empty.
    QCoro::Task<StaffDirectory> staff(QString search);
    QCoro::Task<QString> addStaff(StaffDraft draft);

    /// `filter` is "all", "active", "expiring" or "expired".
    QCoro::Task<ContractsPage> contracts(QString filter);
    /// The reply's "message", else "Saved."; any 2xx reply counts as saved, whatever its body.
    QCoro::Task<QString> saveContract(ContractDraft draft);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<FinanceHrRepository> financeHrRepositoryProvider;
extern const FutureProvider<PayrollData> financePayrollProvider;
extern const FutureProvider<ReturnsData> financeReturnsProvider;
extern const FutureProvider<LoansData> financeLoansProvider;
/// Keyed by the loan's id.
extern const FutureFamily<LoanRow, qint64> financeLoanProvider;
/// Keyed by the search text; "" is the whole directory. Invalidated as a whole after a write.
extern const FutureFamily<StaffDirectory, QString> financeStaffProvider;

namespace finance_hr_bodies {

/// {"period_month", the amounts typed, "notes" when typed}.
[[nodiscard]] Json payroll(const PayrollDraft &draft);
/// One member per rate, its text as typed.
[[nodiscard]] Json rates(const RatesDraft &draft);
/// {"amount", "paid_at", "method" and "reference" when typed}.
[[nodiscard]] Json repayment(const RepaymentDraft &draft);
/// The staff member's fields in the form's order, blank texts left out.
[[nodiscard]] Json staff(const StaffDraft &draft);

} // namespace finance_hr_bodies

namespace finance_contracts {

/// The body of a new contract: dates as "yyyy-MM-dd", no "end_date" when open-ended.
[[nodiscard]] Json body(const ContractDraft &draft);
/// A typed salary as a number: commas dropped, blanks trimmed; nothing when that is no
/// decimal number (an empty text included).
[[nodiscard]] std::optional<double> salary(const QString &typed);

} // namespace finance_contracts

/// Keyed by the filter; a saved contract invalidates the whole family.
extern const FutureFamily<ContractsPage, QString> financeContractsProvider;
