// The finance section against the demo platform server: a reply the server sends that the
// client cannot read, or a request the server does not answer, fails its row. The rows run in
// order: the first finds the section locked, the second unlocks it.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/finance/admin_finance_repository.h"
#include "support/run_task.h"
#include "support/test_images.h"
#include "support/test_registry.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace finance_contract {

// Drives the finance repository against a demo server in a child process, through a table of rows
// that share one FinanceSession. The fixture builds the session, signs in the admin and keeps the
// token, and passes the session to each row. What a row writes or unlocks stays on the server for
// the rows after it, so their order matters. Rows use runTask where a call should succeed and
// apiError where a refusal is expected. The last row starts a second server of its own.
const QString kDemoPin = QStringLiteral("246810");

struct FinanceSession
{
    DemoPlatform platform;
    // Bound from platform.container, so platform must stay declared above it: members are built in
    // order of declaration.
    AdminFinanceRepository &finance = platform.container.read(adminFinanceRepositoryProvider);
    // Filled by initTestCase after construction; the row on repeated misses needs it to return to
    // the unlocked sign-in.
    QString adminToken;
    QTemporaryDir dir;

    // Returns a copy of the first row with that label, or nullopt. The copy lets callers pass a
    // temporary list, as the capital row does.
    template <typename T> std::optional<T> find(const std::vector<T> &rows, const QString &label)
    {
        const auto found = std::find_if(
            rows.begin(), rows.end(), [&](const T &row) { return row.label == label; });
        return found == rows.end() ? std::nullopt : std::optional<T>(*found);
    }
};

using contract_rows::apiError;
using Row = contract_rows::Row<FinanceSession>;

FinanceExpenseDraft expense(const QString &label, double amount)
{
    return { .label = label,
        .amount = amount,
        .category = QStringLiteral("Hosting"),
        .description = QStringLiteral("Contract row"),
        .spentAt = QStringLiteral("2025-03-05") };
}

// QVERIFY and QCOMPARE return from the enclosing lambda on failure, so a check such as the one on
// `plain && receipt` guards the dereferences below it.
const Row kRows[] = {
    { "locked: the status says so, every finance read is 423",
        [](FinanceSession &s) {
            const FinanceStatus status = runTask(s.finance.status());
            // The status stays readable while the section is locked; the calls after it do not.
            QVERIFY(status.pinSet && !status.unlocked);
            QCOMPARE(apiError(s.finance.overview()).statusCode(), 423);
            QCOMPARE(apiError(s.finance.expenses()).statusCode(), 423);
            QCOMPARE(apiError(s.finance.capital()).statusCode(), 423);
            QCOMPARE(apiError(s.finance.targets()).statusCode(), 423);
            QCOMPARE(apiError(s.finance.expenseDetail(1)).statusCode(), 423);
            // A reason is given here because an empty one is refused with 422 once unlocked, which
            // would blur what is tested.
            QCOMPARE(apiError(s.finance.deleteCapital(1, QStringLiteral("x"))).statusCode(), 423);
        } },
    { "unlock: a wrong PIN is 422 (not 401), the demo PIN opens",
        [](FinanceSession &s) {
            const ApiException wrong = apiError(s.finance.unlock(QStringLiteral("012345")));
            QCOMPARE(wrong.statusCode(), 422);
            QVERIFY(!wrong.message().isEmpty());
            QVERIFY(runTask(s.finance.status()).pinSet); // still signed in
            runTask(s.finance.unlock(kDemoPin));
            QVERIFY(runTask(s.finance.status()).unlocked);
        } },
    { "repeated misses: 429 for that sign-in only",
        [](FinanceSession &s) {
            // A fresh sign-in takes the misses, so the session's first token keeps its unlock.
            s.platform.signIn(kDemoAdmin);
            int status = 0;
            // Stops at the first 429 and allows eight tries, so the server's exact limit is not
            // fixed here. An error without an HTTP status becomes 0 and the loop goes on.
            for (int i = 0; i < 8 && status != 429; ++i) {
                status
                    = apiError(s.finance.unlock(QStringLiteral("999999"))).statusCode().value_or(0);
            }
            QCOMPARE(status, 429);
            // Once the limit is reached, even the right PIN is refused.
            QCOMPARE(apiError(s.finance.unlock(kDemoPin)).statusCode(), 429);
            // Later rows need this token too: the sign-in made above was never unlocked.
            s.platform.useToken(s.adminToken);
            QVERIFY(runTask(s.finance.status()).unlocked);
        } },
    { "overview and targets",
        [](FinanceSession &s) {
            const FinanceOverview overview = runTask(s.finance.overview());
            QVERIFY(!overview.rows.empty());
            // all_of is true for an empty list, hence the check for rows before it.
            QVERIFY(std::all_of(overview.rows.begin(), overview.rows.end(),
                [](const FinanceRow &row) { return row.key.has_value(); }));
            QCOMPARE(overview.totals.label, QStringLiteral("Total"));
            QVERIFY(overview.totals.expenses > 0);
            QVERIFY(!runTask(s.finance.targets()).categories.isEmpty());
        } },
    { "expenses: record as JSON and with a receipt, edit, delete with a reason",
        [](FinanceSession &s) {
            // Baseline for the total, which already holds the demo server's own expenses.
            const double before = runTask(s.finance.overview()).totals.expenses;
            runTask(
                s.finance.addExpense(expense(QStringLiteral("Plain row"), 1500.75), std::nullopt));
            const QString picture = writeImage(s.dir, QStringLiteral("till.png"), 40, 30);
            FinanceExpenseDraft uncategorised = expense(QStringLiteral("With receipt"), 1500);
            // Sent without a category, which must read back as nullopt and not as an empty text.
            uncategorised.category.reset();
            runTask(s.finance.addExpense(uncategorised, picture));
            // The ids are taken from the list, by label, for the detail, edit and delete calls
            // below.
            const std::vector<FinanceExpenseRow> rows = runTask(s.finance.expenses());
            const std::optional<FinanceExpenseRow> plain
                = s.find(rows, QStringLiteral("Plain row"));
            const std::optional<FinanceExpenseRow> receipt
                = s.find(rows, QStringLiteral("With receipt"));
            QVERIFY(plain && receipt);
            QCOMPARE(plain->category, std::optional(QStringLiteral("Hosting")));
            QVERIFY(!receipt->category);
            // Both new rows count: 1500.75 + 1500 = 3000.75 on top of the baseline.
            QCOMPARE(runTask(s.finance.overview()).totals.expenses, before + 3000.75);
            FinanceExpenseDetail detail = runTask(s.finance.expenseDetail(plain->id));
            QCOMPARE(detail.amount, 1500.75);
            QCOMPARE(detail.spentAt, std::optional(QStringLiteral("2025-03-05")));
            runTask(s.finance.updateExpense(plain->id, expense(QStringLiteral("Renamed"), 99)));
            detail = runTask(s.finance.expenseDetail(plain->id));
            QCOMPARE(detail.label, QStringLiteral("Renamed"));
            QCOMPARE(detail.amount, 99.0);
            QCOMPARE(
                apiError(s.finance.addExpense(expense(QString(), 0), std::nullopt)).statusCode(),
                422);
            // An empty reason is refused and must leave the expense in place, since the next call
            // deletes it.
            QCOMPARE(apiError(s.finance.deleteExpense(plain->id, QString())).statusCode(), 422);
            runTask(s.finance.deleteExpense(plain->id, QStringLiteral("Typed twice")));
            runTask(s.finance.deleteExpense(receipt->id, QStringLiteral("Test")));
            QCOMPARE(apiError(s.finance.expenseDetail(plain->id)).statusCode(), 404);
        } },
    { "capital: record a loan, edit, delete with a reason",
        [](FinanceSession &s) {
            runTask(s.finance.addCapital({ .label = QStringLiteral("Loan row"),
                .amount = 250000,
                .source = QStringLiteral("NMB Bank"),
                .isLoan = true,
                .notes = QStringLiteral("12 months") }));
            const std::optional<FinanceCapitalRow> loan
                = s.find(runTask(s.finance.capital()), QStringLiteral("Loan row"));
            QVERIFY(loan && loan->isLoan);
            QCOMPARE(loan->source, std::optional(QStringLiteral("NMB Bank")));
            // The edit turns the loan into plain capital and clears its source: the empty text
            // sent here reads back as no source at all.
            runTask(s.finance.updateCapital(loan->id,
                { .label = QStringLiteral("Loan row"),
                    .amount = 300000,
                    .source = QString(),
                    .isLoan = false,
                    .notes = QString() }));
            const FinanceCapitalDetail detail = runTask(s.finance.capitalDetail(loan->id));
            QVERIFY(!detail.isLoan && !detail.source);
            QCOMPARE(detail.amount, 300000.0);
            runTask(s.finance.deleteCapital(loan->id, QStringLiteral("Paid back")));
            QCOMPARE(apiError(s.finance.capitalDetail(loan->id)).statusCode(), 404);
        } },
    { "a lapsed unlock locks again",
        [](FinanceSession &) {
            // With zero minutes the unlock call succeeds but has lapsed by the next request, so
            // the row needs no waiting. The option belongs to the server's command line, hence a
            // separate server that leaves the shared session alone.
            DemoPlatform brief({ QStringLiteral("--finance-unlock-minutes"), QStringLiteral("0") });
            brief.signIn(kDemoAdmin);
            AdminFinanceRepository &finance = brief.container.read(adminFinanceRepositoryProvider);
            runTask(finance.unlock(kDemoPin));
            QVERIFY(!runTask(finance.status()).unlocked);
            QCOMPARE(apiError(finance.overview()).statusCode(), 423);
        } },
};

} // namespace finance_contract

// Qt Test runs initTestCase first, then calls() once for each row that calls_data() registers,
// then cleanupTestCase. All rows therefore work on the one session.
class FinanceContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The DemoPlatform constructor throws when the server does not start, so the session is
        // built inside the callable given to run.
        contract_rows::run([&] {
            m_session = std::make_unique<finance_contract::FinanceSession>();
            m_session->adminToken = m_session->platform.signIn(kDemoAdmin).token;
        });
    }

    // Destroys the platform along with the session; the QProcess destructor kills a server that is
    // still running.
    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(finance_contract::kRows); }
    void calls() { contract_rows::runRow(finance_contract::kRows, *m_session); }

private:
    std::unique_ptr<finance_contract::FinanceSession> m_session;
};

ZELQA_TEST(FinanceContractTest);
#include "finance_contract_test.moc"
