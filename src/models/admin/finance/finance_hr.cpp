/*
 * Reads the payroll, returns, loans and staff replies into records, and adds two money amounts
 * without binary rounding error. Each tab's reader builds its rows and nested records through
 * their own fromJson, so one bad nested value fails the whole read. Status words pass through a
 * statusOf table, which pairs the known words with enum values. The adding half is separate:
 * exactSum turns both doubles into scaled integers, adds those and rounds once.
 */
#include "models/admin/finance/finance_hr.h"

#include "core/format.h"
#include "core/json.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

PayrollLine PayrollLine::fromJson(JsonView j)
{
    (void)json::object(j);
    return { .staffName = json::text(j, "staff_name"),
        .grossPay = json::real(j, "gross_pay"),
        .paye = json::real(j, "paye"),
        .nssf = json::real(j, "nssf"),
        .netPay = json::real(j, "net_pay") };
}

PayrollLatest PayrollLatest::fromJson(JsonView j)
{
    (void)json::object(j);
    // A missing status reads "draft", the same as the member's default; the two must be changed
    // together.
    return { .name = json::text(j, "name"),
        .status = json::text(j, "status", QStringLiteral("draft")),
        .grossPay = json::real(j, "gross_pay"),
        .paye = json::real(j, "paye"),
        .nssfStaff = json::real(j, "nssf_staff"),
        .nssfEmployer = json::real(j, "nssf_employer"),
        .sdl = json::real(j, "sdl"),
        .wcf = json::real(j, "wcf"),
        .provisions = json::real(j, "provisions"),
        .netPay = json::real(j, "net_pay"),
        .employerCost = json::real(j, "employer_cost"),
        .returnsPending = json::integer(j, "returns_pending"),
        .items = json::listOf<PayrollLine>(j, "items") };
}

PayrollPeriodRow PayrollPeriodRow::fromJson(JsonView j)
{
    (void)json::object(j);
    return { .name = json::text(j, "name"),
        .status = json::text(j, "status", QStringLiteral("draft")),
        .staffCount = json::integer(j, "staff_count"),
        .netPay = json::real(j, "net_pay") };
}

PayrollData PayrollData::fromJson(JsonView j)
{
    (void)json::object(j);
    const JsonView rates = json::requiredObject(j, "rates");
    PayrollRates read;
    for (const auto &[key, value] : rates.members()) {
        // Tested before real() is called, and the key is joined to the path, so a text under
        // "paye" is reported as "rates.paye". An empty "rates" object passes and gives no rates.
        if (!value.isNumber()) {
            throw JsonParseError("rates." + std::string(key), "a rate must be a number");
        }
        read.emplace_back(QString::fromUtf8(key), value.real());
    }
    return { .periods = json::listOf<PayrollPeriodRow>(j, "periods"),
        .latest = json::optionalRecord<PayrollLatest>(j, "latest"),
        .activeStaff = json::integer(j, "active_staff"),
        .rates = std::move(read) };
}

ReturnRow ReturnRow::fromJson(JsonView j)
{
    (void)json::object(j);
    // Read with integer(), not requiredId(), so a return without an id is kept with id 0; code
    // that looks a row up by id must allow for that.
    return { .id = json::integer(j, "id"),
        .label = json::text(j, "label"),
        .authority = json::text(j, "authority"),
        .period = json::optionalText(j, "period"),
        .amount = json::real(j, "amount"),
        .dueDate = json::optionalText(j, "due_date"),
        .status = statusOf(json::text(j, "status", QStringLiteral("pending"))),
        .paidAt = json::optionalText(j, "paid_at"),
        .reference = json::optionalText(j, "reference") };
}

StatusWord<ReturnStatus> ReturnRow::statusOf(QString word)
{
    // Unknown has no word here. isPaid() and isOverdue() each test for one value, so a word
    // outside this table answers false to both and is treated as pending.
    static const std::pair<const char *, ReturnStatus> known[] = {
        { "pending", ReturnStatus::Pending },
        { "paid", ReturnStatus::Paid },
        { "overdue", ReturnStatus::Overdue },
    };
    return StatusWord<ReturnStatus>::of(word, known);
}

ReturnsSummary ReturnsSummary::fromJson(JsonView j)
{
    return { .overdue = json::real(j, "overdue"),
        .pending = json::real(j, "pending"),
        .paidThisYear = json::real(j, "paid_this_year"),
        .provisions = json::real(j, "provisions") };
}

ReturnsData ReturnsData::fromJson(JsonView j)
{
    (void)json::object(j);
    return { .returns = json::listOf<ReturnRow>(j, "returns"),
        .summary = json::record<ReturnsSummary>(j, "summary") };
}

RepaymentRow RepaymentRow::fromJson(JsonView j)
{
    (void)json::object(j);
    return { .id = json::integer(j, "id"),
        .amount = json::real(j, "amount"),
        .paidAt = json::optionalText(j, "paid_at"),
        .method = json::optionalText(j, "method"),
        .reference = json::optionalText(j, "reference"),
        .recordedBy = json::optionalText(j, "recorded_by") };
}

LoanRow LoanRow::fromJson(JsonView j)
{
    (void)json::object(j);
    // "fully_repaid" is read strictly: a value such as 1 fails the read instead of passing quietly
    // as not repaid.
    return { .id = json::integer(j, "id"),
        .label = json::text(j, "label"),
        .source = json::text(j, "source"),
        .amount = json::real(j, "amount"),
        .repaid = json::real(j, "repaid"),
        .outstanding = json::real(j, "outstanding"),
        .fullyRepaid = json::strictBool(j, "fully_repaid"),
        .repayments = json::listOf<RepaymentRow>(j, "repayments") };
}

LoanTotals LoanTotals::fromJson(JsonView j)
{
    return { .borrowed = json::real(j, "borrowed"),
        .repaid = json::real(j, "repaid"),
        .outstanding = json::real(j, "outstanding") };
}

LoansData LoansData::fromJson(JsonView j)
{
    (void)json::object(j);
    return { .loans = json::listOf<LoanRow>(j, "loans"),
        .totals = json::record<LoanTotals>(j, "totals") };
}

// The name is what a choice shows, so it must be there, while a missing id reads 0.
IdName IdName::fromJson(JsonView j)
{
    (void)json::object(j);
    return { .id = json::integer(j, "id"), .name = json::requiredText(j, "name") };
}

StaffRow StaffRow::fromJson(JsonView j)
{
    (void)json::object(j);
    return { .staffNumber = json::text(j, "staff_number"),
        .name = json::text(j, "name"),
        .position = json::optionalText(j, "position"),
        .department = json::optionalText(j, "department"),
        .status = statusOf(json::text(j, "status", QStringLiteral("active"))),
        .basicSalary = json::real(j, "basic_salary"),
        .bankName = json::optionalText(j, "bank_name"),
        .bankAccountNumber = json::optionalText(j, "bank_account_number"),
        .mobileMoney = json::optionalText(j, "mobile_money") };
}

// One word is enough, since the enum tells only active staff from the rest.
StatusWord<StaffStatus> StaffRow::statusOf(QString word)
{
    static const std::pair<const char *, StaffStatus> known[]
        = { { "active", StaffStatus::Active } };
    return StatusWord<StaffStatus>::of(word, known);
}

StaffMetrics StaffMetrics::fromJson(JsonView j)
{
    return { .total = json::integer(j, "total"),
        .active = json::integer(j, "active"),
        .salaryBase = json::real(j, "salary_base") };
}

StaffOptions StaffOptions::fromJson(JsonView j)
{
    return { .departments = json::listOf<IdName>(j, "departments"),
        .positions = json::listOf<IdName>(j, "positions"),
        .employmentTypes = json::listOf<IdName>(j, "employment_types"),
        .banks = json::textList(j, "banks"),
        .statuses = json::textList(j, "statuses") };
}

StaffDirectory StaffDirectory::fromJson(JsonView j)
{
    (void)json::object(j);
    return { .staff = json::listOf<StaffRow>(j, "staff"),
        .metrics = json::record<StaffMetrics>(j, "metrics"),
        .nextStaffNumber = json::text(j, "next_staff_number"),
        .options = json::record<StaffOptions>(j, "options") };
}

namespace finance_hr {

// Most decimal places kept. Amounts that reach the scaling are below 2^53, which is under 10^16,
// so scaled they stay under 10^34; 128 signed bits hold about 1.7 × 10^38, which leaves ample room
// for the sum.
constexpr int kMaxScale = 18;
/// 2^53: every double from here on is a whole number.
constexpr double kExactBelow = 0x1p53;

/// A decimal number as an integer count of 10^-scale units.
__extension__ typedef __int128 Wide;

// 12.34 is held as units 1234 with scale 2. The sign lives in units, and scale is never negative.
struct Scaled
{
    Wide units = 0;
    int scale = 0;
};

// Ten to the given power, 1 for 0. The callers here pass 0 to kMaxScale; above 38 the product
// would overflow.
Wide tenTo(int power)
{
    Wide value = 1;
    for (int i = 0; i < power; ++i) {
        value *= 10;
    }
    return value;
}

Scaled scaledOf(double value)
{
    // The shortest text that reads back as the same double, in plain notation without an exponent:
    // 0.1 gives "0.1", not the long binary expansion. This is what makes the sum exact in decimal
    // terms.
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    Scaled out;
    bool negative = false;
    bool fraction = false;
    for (const QChar c : text) {
        if (c == u'-') {
            negative = true;
        } else if (c == u'.') {
            // From here on each digit taken also raises the scale. Fraction digits past kMaxScale
            // are cut off, not rounded; whole digits are always taken.
            fraction = true;
        } else if (c.isDigit() && (!fraction || out.scale < kMaxScale)) {
            out.units = out.units * 10 + c.digitValue();
            out.scale += fraction ? 1 : 0;
        }
    }
    // Applied last, because the loop builds up the digits as a positive number.
    if (negative) {
        out.units = -out.units;
    }
    return out;
}

} // namespace finance_hr

namespace hr_money {

QString exactSum(double first, double second)
{
    using namespace finance_hr;
    // Beyond this the shortest texts hold more digits than 128 bits carry once scaled; such a
    // double has no fraction to lose anyway.
    if (!(std::abs(first) < kExactBelow && std::abs(second) < kExactBelow)) {
        // The test above is written as a negation so that NaN, which fails every comparison, comes
        // here too; its text has no digits and scaledOf would read it as 0.
        return format::tzsRounded(first + second);
    }
    const Scaled a = scaledOf(first);
    const Scaled b = scaledOf(second);
    const int scale = std::max(a.scale, b.scale);
    // Both amounts are brought to the finer scale before adding: 0.25 + 1.5 becomes 25 + 150 = 175
    // at scale 2.
    const Wide units = a.units * tenTo(scale - a.scale) + b.units * tenTo(scale - b.scale);
    const Wide unit = tenTo(scale);
    Wide whole = units / unit;
    const Wide rest = units % unit;
    // Rounds halves away from zero. Division truncates toward zero and the remainder takes the
    // sign of units, hence the absolute value here and the signed step: 175 over 100 leaves 75 and
    // gives 2, while -5 over 10 leaves -5 and gives -1.
    if ((rest < 0 ? -rest : rest) * 2 >= unit) {
        whole += units < 0 ? -1 : 1;
    }
    // The narrowing loses nothing: two amounts below 2^53 sum to less than 2^54.
    return format::tzs(qint64(whole));
}

} // namespace hr_money
