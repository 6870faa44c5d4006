// The HR side of finance against the demo platform server: staff, payroll and its rates,
// statutory returns, loans and their repayments. The rows run in order on one unlocked session.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/format.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "data/admin/finance/admin_finance_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace finance_hr_contract {

// Exercises staff, payroll, returns and loans through FinanceHrRepository on one demo server. The
// first row unlocks finance for the rest. Later rows build on earlier writes: the payroll row
// drafts a month, and the returns row then looks up a return by that payroll's name. Writes are
// checked by reading again and comparing with figures taken beforehand, so the rows need few fixed
// amounts from the demo data.
struct HrSession
{
    DemoPlatform platform;
    FinanceHrRepository &hr = platform.container.read(financeHrRepositoryProvider);
    // Worked out once, when the session is built, so it stays the same for the whole run.
    QString month = format::serverMonth(QDate::currentDate());
};

using contract_rows::apiError;
using Row = contract_rows::Row<HrSession>;

// Finds the return where both label and period match, or nullptr. The pointer leads into `data`,
// so it is valid only while that object lives unchanged.
const ReturnRow *returnOf(const ReturnsData &data, const QString &label, const QString &period)
{
    for (const ReturnRow &row : data.returns) {
        if (row.label == label && row.period == period) {
            return &row;
        }
    }
    return nullptr;
}

const Row kRows[] = {
    { "locked: the HR reads are 423",
        [](HrSession &s) {
            QCOMPARE(apiError(s.hr.payroll()).statusCode(), 423);
            QCOMPARE(apiError(s.hr.returns()).statusCode(), 423);
            QCOMPARE(apiError(s.hr.loans()).statusCode(), 423);
            QCOMPARE(apiError(s.hr.staff(QString())).statusCode(), 423);
            AdminFinanceRepository &finance
                = s.platform.container.read(adminFinanceRepositoryProvider);
            runTask(finance.unlock(QStringLiteral("246810")));
        } },
    { "staff: add one, found by name, number and phone; refusals are field errors",
        [](HrSession &s) {
            const StaffDirectory before = runTask(s.hr.staff(QString()));
            // Also guards the front() call on the positions below.
            QVERIFY(!before.options.statuses.isEmpty() && !before.options.banks.isEmpty());
            QVERIFY(!before.options.positions.empty());
            // The salary is typed text with separators; the metrics check below expects it to
            // count as 1100000. The bank "other" goes with a free-text name, which must come back
            // as the staff member's bank name.
            StaffDraft added { .firstName = QStringLiteral("Zawadi"),
                .lastName = QStringLiteral("Kombo"),
                .phone = QStringLiteral("+255700999888"),
                .basicSalary = QStringLiteral("1,100,000"),
                .status = QStringLiteral("active"),
                .positionId = before.options.positions.front().id,
                .bank = QStringLiteral("other"),
                .bankNameOther = QStringLiteral("Azania Bank") };
            QVERIFY(!runTask(s.hr.addStaff(std::move(added))).isEmpty());
            const StaffDirectory after = runTask(s.hr.staff(QString()));
            QCOMPARE(after.metrics.total, before.metrics.total + 1);
            QCOMPARE(after.metrics.salaryBase, before.metrics.salaryBase + 1100000);
            // Searches by name in lower case, by the staff number announced before the save, and
            // by the last six digits of the phone. Each must find only the new person, which also
            // shows that the announced number was the one assigned.
            for (const QString &q :
                { QStringLiteral("zawadi"), before.nextStaffNumber, QStringLiteral("999888") }) {
                const StaffDirectory found = runTask(s.hr.staff(q));
                QCOMPARE(found.staff.size(), std::size_t(1));
                QCOMPARE(found.staff[0].bankName, std::optional(QStringLiteral("Azania Bank")));
            }
            // Picks "other" without naming the bank, so the error must sit on bank_name_other.
            StaffDraft other { .firstName = QStringLiteral("X"),
                .lastName = QStringLiteral("Y"),
                .basicSalary = QStringLiteral("1"),
                .bank = QStringLiteral("other") };
            const ApiException refused = apiError(s.hr.addStaff(std::move(other)));
            QCOMPARE(refused.statusCode(), 422);
            QVERIFY(!refused.firstError(QStringLiteral("bank_name_other")).isEmpty());
        } },
    { "rates: saved as texts, read back as numbers in the same order",
        [](HrSession &s) {
            const PayrollRates rates = runTask(s.hr.payroll()).rates;
            QVERIFY(!rates.empty());
            RatesDraft typed;
            // Resends each rate in the order it was read and changes only wcf. Seventeen
            // significant digits are enough for a double to survive the trip through text
            // unchanged.
            for (const auto &[key, value] : rates) {
                typed.rates.emplace_back(key,
                    key == QLatin1String("wcf") ? QStringLiteral("0.6")
                                                : QString::number(value, 'g', 17));
            }
            QVERIFY(!runTask(s.hr.saveRates(std::move(typed))).isEmpty());
            const PayrollRates after = runTask(s.hr.payroll()).rates;
            QCOMPARE(after.size(), rates.size());
            // The rates are a list of pairs and not a map, so their order can be checked.
            QCOMPARE(after.front().first, rates.front().first);
            const auto wcf = std::find_if(after.begin(), after.end(),
                [](const auto &rate) { return rate.first == QLatin1String("wcf"); });
            QCOMPARE(wcf->second, 0.6);
            // A rate that is not a number is refused.
            RatesDraft bad { { { QStringLiteral("sdl"), QStringLiteral("lots") } } };
            QCOMPARE(apiError(s.hr.saveRates(std::move(bad))).statusCode(), 422);
        } },
    { "payroll: a draft for the month is the latest and brings its returns",
        [](HrSession &s) {
            PayrollDraft draft { .periodMonth = s.month,
                .amounts = { { QStringLiteral("bonus_pay"), QStringLiteral("20000") } } };
            QVERIFY(!runTask(s.hr.preparePayroll(std::move(draft))).isEmpty());
            const PayrollData payroll = runTask(s.hr.payroll());
            QVERIFY(payroll.latest);
            QCOMPARE(payroll.latest->status, QStringLiteral("draft"));
            // One payroll item for each active staff member; the cast gives QCOMPARE matching
            // types.
            QCOMPARE(qint64(payroll.latest->items.size()), payroll.activeStaff);
            QVERIFY(payroll.latest->returnsPending > 0);
            // Deductions must leave the net pay above zero and below the gross.
            QVERIFY(
                payroll.latest->netPay > 0 && payroll.latest->netPay < payroll.latest->grossPay);
            const ReturnsData returns = runTask(s.hr.returns());
            // The payroll's name serves as the period of its returns. The check fails on nullptr,
            // when no such return exists.
            QVERIFY(returnOf(returns, QStringLiteral("PAYE"), payroll.latest->name));
            // Has no month, so it is refused.
            PayrollDraft empty;
            QCOMPARE(apiError(s.hr.preparePayroll(std::move(empty))).statusCode(), 422);
        } },
    { "returns: marked paid with a reference, then back to pending",
        [](HrSession &s) {
            // Relies on the payroll row having left a latest payroll.
            const QString period = runTask(s.hr.payroll()).latest->name;
            // The id is copied out within this statement because the temporary reply, and the
            // pointer into it, end with it.
            const qint64 id = returnOf(runTask(s.hr.returns()), QStringLiteral("PAYE"), period)->id;
            const QString today = format::serverDate(QDate::currentDate());
            runTask(s.hr.markReturnPaid(id, today, QStringLiteral("CN-77")));
            ReturnsData returns = runTask(s.hr.returns());
            // Points into `returns`, so it must not be used after `returns` is assigned again
            // below; the last lookup therefore calls returnOf anew.
            const ReturnRow *paid = returnOf(returns, QStringLiteral("PAYE"), period);
            QVERIFY(paid->isPaid());
            QCOMPARE(paid->paidAt, std::optional(today));
            QCOMPARE(paid->reference, std::optional(QStringLiteral("CN-77")));
            // At least this amount, as other returns paid this year may count as well.
            QVERIFY(returns.summary.paidThisYear >= paid->amount);
            runTask(s.hr.markReturnPending(id));
            returns = runTask(s.hr.returns());
            QVERIFY(!returnOf(returns, QStringLiteral("PAYE"), period)->isPaid());
            QCOMPARE(apiError(s.hr.markReturnPending(99999)).statusCode(), 404);
        } },
    { "loans: capital taken as a loan, a repayment recorded and removed with a reason",
        [](HrSession &s) {
            const LoansData loans = runTask(s.hr.loans());
            QVERIFY(!loans.loans.empty());
            // A copy, kept as the baseline for the sums after the repayment and after its removal.
            const LoanRow first = loans.loans.front();
            // Expects demo data in which the first loan accounts for the whole outstanding total.
            QCOMPARE(loans.totals.outstanding, first.outstanding);
            RepaymentDraft repayment { .amount = QStringLiteral("250000"),
                .paidAt = format::serverDate(QDate::currentDate()),
                .method = QStringLiteral("M-Pesa") };
            runTask(s.hr.repay(first.id, std::move(repayment)));
            LoanRow loan = runTask(s.hr.loan(first.id));
            QCOMPARE(loan.repaid, first.repaid + 250000);
            QCOMPARE(loan.repayments.size(), first.repayments.size() + 1);
            // The new repayment is expected first in the list. Its id is needed for the removal.
            const RepaymentRow made = loan.repayments.front();
            QCOMPARE(made.method, std::optional(QStringLiteral("M-Pesa")));
            // The draft carries no such field, so the server must fill it in.
            QVERIFY(made.recordedBy);
            // Far more than the loan has outstanding, hence the refusal.
            RepaymentDraft tooMuch { .amount = QStringLiteral("999999999"),
                .paidAt = QStringLiteral("2026-01-01") };
            QCOMPARE(apiError(s.hr.repay(first.id, std::move(tooMuch))).statusCode(), 422);
            // Refused for want of a reason, so the repayment is still there for the next call to
            // remove.
            QCOMPARE(
                apiError(s.hr.removeRepayment(first.id, made.id, QString())).statusCode(), 422);
            runTask(s.hr.removeRepayment(first.id, made.id, QStringLiteral("Typed twice")));
            // With the repayment gone, the repaid sum is back at its baseline.
            QCOMPARE(runTask(s.hr.loan(first.id)).repaid, first.repaid);
            QCOMPARE(apiError(s.hr.loan(1)).statusCode(), 404); // founders' capital is no loan
        } },
};

} // namespace finance_hr_contract

class FinanceHrContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<finance_hr_contract::HrSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    // Releases the session after the last row, and the server process with it.
    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(finance_hr_contract::kRows); }
    void calls() { contract_rows::runRow(finance_hr_contract::kRows, *m_session); }

private:
    std::unique_ptr<finance_hr_contract::HrSession> m_session;
};

ZELQA_TEST(FinanceHrContractTest);
#include "finance_hr_contract_test.moc"
