/*
 * Parses small JSON replies into payroll, return, loan and staff records and checks what comes out
 * when fields are missing, null, fractional or of the wrong type, then checks how amounts are
 * rounded and shown as text. The tests are Qt data-driven pairs: a _data slot adds rows, and the
 * slot of the same name runs once per row and fetches the columns by name. Rows that must be read
 * carry their own check as a function, since the record types have different fields. Rows that
 * must fail carry a number that picks the record type instead.
 */
#include "core/format.h"
#include "core/json.h"
#include "models/admin/finance/finance_hr.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <nlohmann/json.hpp>

namespace finance_hr_records_test {

using Check = std::function<void(const QByteArray &)>;

// The parsed document is a temporary that is gone once this returns, so the record handed back
// must not hold anything that points into it.
template <typename T> T readOf(const QByteArray &bytes)
{
    return T::fromJson(json::parse(bytes));
}

// The keys are not in alphabetical order (sdl comes before levy_x), so sorting them while reading
// would change the order.
const QByteArray kPayroll = R"({"rates":{"nssf_employee":10,"sdl":3.5,"levy_x":0.6}})";

} // namespace finance_hr_records_test

using namespace finance_hr_records_test;
// QTest keeps column values by meta type, so the function type must be declared before addColumn
// and QFETCH can use it. The macro has to stand at global scope, hence the full name.
Q_DECLARE_METATYPE(finance_hr_records_test::Check)

class FinanceHrRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsAndShapes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Check>("check");

        QTest::newRow("payroll: rates in reply order, no latest")
            << kPayroll << Check([](const QByteArray &b) {
                   const auto read = readOf<PayrollData>(b);
                   // The reply writes 10 as a whole number and it is still read as a real.
                   const PayrollRates want { { QStringLiteral("nssf_employee"), 10.0 },
                       { QStringLiteral("sdl"), 3.5 }, { QStringLiteral("levy_x"), 0.6 } };
                   QCOMPARE(read.rates, want);
                   QVERIFY(!read.latest);
                   QVERIFY(read.periods.empty());
                   QCOMPARE(read.activeStaff, qint64(0));
               });
        QTest::newRow("payroll: latest null")
            << QByteArray(R"({"latest":null,"rates":{}})")
            << Check([](const QByteArray &b) { QVERIFY(!readOf<PayrollData>(b).latest); });
        QTest::newRow("payroll: latest and history default to draft")
            << QByteArray(R"({"latest":{"items":[{}]},"periods":[{"staff_count":3.9}],"rates":{}})")
            << Check([](const QByteArray &b) {
                   const auto read = readOf<PayrollData>(b);
                   QCOMPARE(read.latest->status, QStringLiteral("draft"));
                   // The item is an empty object and still counts: missing fields do not drop it
                   // from the list.
                   QCOMPARE(read.latest->items.size(), std::size_t(1));
                   QCOMPARE(read.periods.at(0).status, QStringLiteral("draft"));
                   // 3.9 is cut to 3, not rounded to 4.
                   QCOMPARE(read.periods.at(0).staffCount, qint64(3));
               });
        QTest::newRow("return: pending, period and due date absent, id 12.0")
            << QByteArray(R"({"returns":[{"id":12.0,"label":"PAYE"}],"summary":{}})")
            << Check([](const QByteArray &b) {
                   const ReturnRow row = readOf<ReturnsData>(b).returns.at(0);
                   // A real is accepted for a whole-number field, so 12.0 gives 12.
                   QCOMPARE(row.id, qint64(12));
                   QCOMPARE(row.status.text, QStringLiteral("pending"));
                   QVERIFY(!row.isPaid() && !row.isOverdue());
                   QVERIFY(!row.period && !row.dueDate && !row.reference);
               });
        QTest::newRow("return: a word not known is kept as sent and counts as pending")
            << QByteArray(
                   R"({"returns":[{"status":"disputed"},{"status":"overdue"}],"summary":{}})")
            << Check([](const QByteArray &b) {
                   const ReturnsData read = readOf<ReturnsData>(b);
                   const ReturnRow &odd = read.returns.at(0);
                   // A status holds both the word as sent and the kind it was matched to. Here the
                   // kind is Unknown while the text survives, and the second return shows that a
                   // known word in the same list is still matched.
                   QVERIFY(odd.status.is(ReturnStatus::Unknown));
                   QCOMPARE(odd.status.text, QStringLiteral("disputed"));
                   QVERIFY(!odd.isPaid() && !odd.isOverdue());
                   QVERIFY(read.returns.at(1).isOverdue());
               });
        QTest::newRow("loan: not repaid without the flag, missing id 0")
            << QByteArray(R"({"loans":[{"repayments":[{}]}],"totals":{"borrowed":5}})")
            << Check([](const QByteArray &b) {
                   const LoansData read = readOf<LoansData>(b);
                   QVERIFY(!read.loans.at(0).fullyRepaid);
                   QCOMPARE(read.loans.at(0).id, qint64(0));
                   // The empty repayment is kept, and its missing method stays unset instead of
                   // turning into empty text.
                   QVERIFY(!read.loans.at(0).repayments.at(0).method);
                   QCOMPARE(read.totals.borrowed, 5.0);
               });
        QTest::newRow("staff: active by default, no banks is empty") << QByteArray(
            R"({"staff":[{"name":"Asha"}],"metrics":{},"options":{
                   "positions":[{"id":2,"name":"Dev"}]}})") << Check([](const QByteArray &b) {
            const StaffDirectory read = readOf<StaffDirectory>(b);
            // The default word depends on the record: active for staff, draft for payroll, pending
            // for a return. It sets the kind as well as the text.
            QCOMPARE(read.staff.at(0).status.text, QStringLiteral("active"));
            QVERIFY(read.staff.at(0).status.is(StaffStatus::Active));
            QVERIFY(!read.staff.at(0).position);
            QVERIFY(read.options.banks.isEmpty());
            QCOMPARE(read.options.positions.at(0), (IdName { 2, QStringLiteral("Dev") }));
        });
    }

    // A failed QCOMPARE or QVERIFY inside a check returns from that lambda only, though it still
    // fails the row. Keep the call last, so that nothing runs on after a failure.
    void defaultsAndShapes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(Check, check);
        check(reply);
    }

    // Each reply breaks one rule: an object that must be there is missing, or a value that is
    // there has the wrong type. Numbers are not read from text, and 1 is not taken for true.
    void wrongShapesFail_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("record");
        // The order must match the reads array in wrongShapesFail, where the number is used as an
        // index. The casts below match the column, which is declared as int.
        enum { payroll, returns, loans, staff };
        QTest::newRow("no rates") << QByteArray(R"({"periods":[]})") << int(payroll);
        QTest::newRow("a text rate") << QByteArray(R"({"rates":{"sdl":"3.5"}})") << int(payroll);
        QTest::newRow("rates a list") << QByteArray(R"({"rates":[]})") << int(payroll);
        QTest::newRow("an amount as text")
            << QByteArray(R"({"latest":{"paye":"10"},"rates":{}})") << int(payroll);
        QTest::newRow("no summary") << QByteArray(R"({"returns":[]})") << int(returns);
        QTest::newRow("no totals") << QByteArray(R"({"loans":[]})") << int(loans);
        QTest::newRow("repaid flag as 1")
            << QByteArray(R"({"loans":[{"fully_repaid":1}],"totals":{}})") << int(loans);
        QTest::newRow("no options") << QByteArray(R"({"metrics":{}})") << int(staff);
        QTest::newRow("no metrics") << QByteArray(R"({"options":{}})") << int(staff);
        QTest::newRow("a choice without a name")
            << QByteArray(R"({"metrics":{},"options":{"departments":[{"id":1}]}})") << int(staff);
        QTest::newRow("a choice with a number name")
            << QByteArray(R"({"metrics":{},"options":{"positions":[{"id":1,"name":5}]}})")
            << int(staff);
    }

    void wrongShapesFail()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, record);
        // The reads are wrapped in functions so that just the chosen one runs, and runs inside the
        // macro that catches the exception.
        const std::function<void()> reads[] = {
            [&] { (void)readOf<PayrollData>(reply); },
            [&] { (void)readOf<ReturnsData>(reply); },
            [&] { (void)readOf<LoansData>(reply); },
            [&] { (void)readOf<StaffDirectory>(reply); },
        };
        QVERIFY_THROWS_EXCEPTION(JsonParseError, reads[record]());
    }

    void moneyText_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        // Halves move away from zero: 1234.5 gives 1,235 and -2.5 gives -3, while 1234.49 stays at
        // 1,234. -0.4 rounds to zero and must lose its minus sign. 999 and 1000 stand on either
        // side of the first comma, and -123456 checks that no comma follows the sign.
        const std::pair<double, const char *> rows[]
            = { { 0, "TZS 0" }, { 999, "TZS 999" }, { 1000, "TZS 1,000" }, { 1234.5, "TZS 1,235" },
                  { 1234.49, "TZS 1,234" }, { -1234, "TZS -1,234" }, { -123456, "TZS -123,456" },
                  { -0.4, "TZS 0" }, { -2.5, "TZS -3" }, { 1234567, "TZS 1,234,567" } };
        for (const auto &[amount, shown] : rows) {
            // The expected text doubles as the row's name. It goes in through %s because the first
            // argument is a printf format.
            QTest::addRow("%s", shown) << amount << QString::fromLatin1(shown);
        }
    }

    void moneyText()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QCOMPARE(format::tzsRounded(amount), shown);
    }
};

// The .moc include at the end is needed because a class with Q_OBJECT is defined in a .cpp file;
// it must come after the class.
ZELQA_TEST(FinanceHrRecordsTest);
#include "finance_hr_records_test.moc"
