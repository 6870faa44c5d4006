#pragma once

// The HR side of finance: payroll, statutory returns, loans with their repayments, the staff
// directory. The server computes every figure. Parse rules: a missing number reads 0 (an
// "id" too), a flag must be true or false, a value of the wrong JSON type fails the read.

#include "core/json_fwd.h"
#include "models/status_word.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

/// One staff member's line in a payroll.
struct PayrollLine
{
    QString staffName;
    double grossPay = 0;
    double paye = 0;
    double nssf = 0;
    double netPay = 0;

    [[nodiscard]] static PayrollLine fromJson(JsonView json);
    friend bool operator==(const PayrollLine &, const PayrollLine &) = default;
};

/// The newest payroll with its statutory totals.
struct PayrollLatest
{
    QString name;
    QString status = QStringLiteral("draft");
    double grossPay = 0;
    double paye = 0;
    double nssfStaff = 0;
    double nssfEmployer = 0;
    double sdl = 0;
    double wcf = 0;
    double provisions = 0;
    double netPay = 0;
    double employerCost = 0;
    qint64 returnsPending = 0;
    std::vector<PayrollLine> items;

    [[nodiscard]] static PayrollLatest fromJson(JsonView json);
    friend bool operator==(const PayrollLatest &, const PayrollLatest &) = default;
};

/// One payroll of the history.
struct PayrollPeriodRow
{
    QString name;
    QString status = QStringLiteral("draft");
    qint64 staffCount = 0;
    double netPay = 0;

    [[nodiscard]] static PayrollPeriodRow fromJson(JsonView json);
    friend bool operator==(const PayrollPeriodRow &, const PayrollPeriodRow &) = default;
};

/// Rate key and value, in the reply's order.
using PayrollRates = std::vector<std::pair<QString, double>>;

/// The payroll tab's reply.
struct PayrollData
{
    std::vector<PayrollPeriodRow> periods;
    std::optional<PayrollLatest> latest;
    qint64 activeStaff = 0;
    /// Required; every value a number.
    PayrollRates rates;

    [[nodiscard]] static PayrollData fromJson(JsonView json);
    friend bool operator==(const PayrollData &, const PayrollData &) = default;
};

/// What the returns tab tells apart; any other word counts as pending.
enum class ReturnStatus { Pending, Paid, Overdue, Unknown };

/// One statutory return (PAYE, SDL, NSSF, WCF...).
struct ReturnRow
{
    qint64 id = 0;
    QString label;
    QString authority;
    std::optional<QString> period;
    double amount = 0;
    std::optional<QString> dueDate;
    /// "paid" and "overdue" mean what they say; any other word is pending.
    StatusWord<ReturnStatus> status { ReturnStatus::Pending, QStringLiteral("pending") };
    std::optional<QString> paidAt;
    std::optional<QString> reference;

    [[nodiscard]] static ReturnRow fromJson(JsonView json);
    [[nodiscard]] static StatusWord<ReturnStatus> statusOf(QString word);
    [[nodiscard]] bool isPaid() const { return status.is(ReturnStatus::Paid); }
    [[nodiscard]] bool isOverdue() const { return status.is(ReturnStatus::Overdue); }
    friend bool operator==(const ReturnRow &, const ReturnRow &) = default;
};

struct ReturnsSummary
{
    double overdue = 0;
    double pending = 0;
    double paidThisYear = 0;
    double provisions = 0;

    [[nodiscard]] static ReturnsSummary fromJson(JsonView json);
    friend bool operator==(const ReturnsSummary &, const ReturnsSummary &) = default;
};

/// The returns tab's reply; "summary" is required.
struct ReturnsData
{
    std::vector<ReturnRow> returns;
    ReturnsSummary summary;

    [[nodiscard]] static ReturnsData fromJson(JsonView json);
    friend bool operator==(const ReturnsData &, const ReturnsData &) = default;
};

struct RepaymentRow
{
    qint64 id = 0;
    double amount = 0;
    std::optional<QString> paidAt;
    std::optional<QString> method;
    std::optional<QString> reference;
    std::optional<QString> recordedBy;

    [[nodiscard]] static RepaymentRow fromJson(JsonView json);
    friend bool operator==(const RepaymentRow &, const RepaymentRow &) = default;
};

/// A loan, in the list and as its own page.
struct LoanRow
{
    qint64 id = 0;
    QString label;
    QString source;
    double amount = 0;
    double repaid = 0;
    double outstanding = 0;
    bool fullyRepaid = false;
    std::vector<RepaymentRow> repayments;

    [[nodiscard]] static LoanRow fromJson(JsonView json);
    friend bool operator==(const LoanRow &, const LoanRow &) = default;
};

struct LoanTotals
{
    double borrowed = 0;
    double repaid = 0;
    double outstanding = 0;

    [[nodiscard]] static LoanTotals fromJson(JsonView json);
    friend bool operator==(const LoanTotals &, const LoanTotals &) = default;
};

/// The loans tab's reply; "totals" is required.
struct LoansData
{
    std::vector<LoanRow> loans;
    LoanTotals totals;

    [[nodiscard]] static LoansData fromJson(JsonView json);
    friend bool operator==(const LoansData &, const LoansData &) = default;
};

/// One choice of a staff option list; "name" is required.
struct IdName
{
    qint64 id = 0;
    QString name;

    [[nodiscard]] static IdName fromJson(JsonView json);
    friend bool operator==(const IdName &, const IdName &) = default;
};

/// A staff member's state; only "active" is told apart.
enum class StaffStatus { Active, Unknown };

struct StaffRow
{
    QString staffNumber;
    QString name;
    std::optional<QString> position;
    std::optional<QString> department;
    StatusWord<StaffStatus> status { StaffStatus::Active, QStringLiteral("active") };
    double basicSalary = 0;
    std::optional<QString> bankName;
    std::optional<QString> bankAccountNumber;
    std::optional<QString> mobileMoney;

    [[nodiscard]] static StaffRow fromJson(JsonView json);
    [[nodiscard]] static StatusWord<StaffStatus> statusOf(QString word);
    friend bool operator==(const StaffRow &, const StaffRow &) = default;
};

struct StaffMetrics
{
    qint64 total = 0;
    qint64 active = 0;
    double salaryBase = 0;

    [[nodiscard]] static StaffMetrics fromJson(JsonView json);
    friend bool operator==(const StaffMetrics &, const StaffMetrics &) = default;
};

/// The choices a new staff member is given.
struct StaffOptions
{
    std::vector<IdName> departments;
    std::vector<IdName> positions;
    std::vector<IdName> employmentTypes;
    QStringList banks;
    QStringList statuses;

    [[nodiscard]] static StaffOptions fromJson(JsonView json);
    friend bool operator==(const StaffOptions &, const StaffOptions &) = default;
};

/// The staff tab's reply; "metrics" and "options" are required.
struct StaffDirectory
{
    std::vector<StaffRow> staff;
    StaffMetrics metrics;
    QString nextStaffNumber;
    StaffOptions options;

    [[nodiscard]] static StaffDirectory fromJson(JsonView json);
    friend bool operator==(const StaffDirectory &, const StaffDirectory &) = default;
};

namespace hr_money {

/// Two amounts added exactly (from each one's shortest decimal text, not as doubles), rounded
/// once to whole shillings, in TZS: 10000.4 + 10000.4 reads "TZS 20,001". Past 2^53 a double
/// holds no fraction, and the sum is rounded as format::tzsRounded() does (held within 64
/// bits).
[[nodiscard]] QString exactSum(double first, double second);

} // namespace hr_money
