// The money side of finance against the demo platform server: accounts, statements, transfers,
// a product line, the start date and the records from before it. The rows run in order on one
// unlocked session.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/finance/admin_finance_repository.h"
#include "data/admin/finance/finance_extras_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace finance_money_contract {

// Tests accounts, transfers, the audit log, a product line and the start date through
// FinanceExtrasRepository on one demo server. After the first row unlocks finance, the rows form a
// chain. The audit row counts the writes of the transfers row, and the rows on unorganised data
// need the start date saved before them. The final row clears that date and checks that its
// effects are undone. The money reference comes from the platform's container, so the platform
// must be declared first.
struct MoneySession
{
    DemoPlatform platform;
    FinanceExtrasRepository &money = platform.container.read(financeExtrasRepositoryProvider);

    // Looks up a transfer through the statement of one of its accounts, since newTransfer returns
    // only a message and no id. The first line with the reference wins; nullopt means none has it.
    std::optional<qint64> transferTo(qint64 account, const QString &ref)
    {
        for (const StatementLine &line : runTask(money.account(account)).statement) {
            if (line.ref == ref) {
                return line.transferId();
            }
        }
        return std::nullopt;
    }
};

using contract_rows::apiError;
using Row = contract_rows::Row<MoneySession>;

// The notes are two blanks on purpose: the transfers row expects them to read back as empty.
TransferDraft draft(qint64 from, qint64 to, double amount, const QString &ref)
{
    return { .fromAccountId = from,
        .toAccountId = to,
        .amount = amount,
        .transferredAt = QDate::currentDate(),
        .reference = ref,
        .notes = QStringLiteral("  ") };
}

const Row kRows[] = {
    { "locked: the money reads are 423",
        [](MoneySession &s) {
            QCOMPARE(apiError(s.money.money()).statusCode(), 423);
            QCOMPARE(apiError(s.money.account(1)).statusCode(), 423);
            QCOMPARE(apiError(s.money.line(QStringLiteral("product:1"))).statusCode(), 423);
            AdminFinanceRepository &finance
                = s.platform.container.read(adminFinanceRepositoryProvider);
            runTask(finance.unlock(QStringLiteral("246810")));
        } },
    { "accounts: ready, the total is the sum, an archived one among them",
        [](MoneySession &s) {
            const MoneyOverview money = runTask(s.money.money());
            QVERIFY(money.ready);
            // Adds up every account, archived ones too, so the total must include them. The
            // comparison with activeAccounts() below shows that at least one is not active.
            double sum = 0;
            for (const MoneyAccount &account : money.accounts) {
                QVERIFY(account.id);
                sum += account.balance;
            }
            QCOMPARE(money.total, sum);
            QVERIFY(money.activeAccounts().size() < money.accounts.size());
            QVERIFY(!runTask(s.money.account(1)).statement.empty());
            QCOMPARE(apiError(s.money.account(999)).statusCode(), 404);
        } },
    { "transfers: record, read, edit, remove with a reason",
        [](MoneySession &s) {
            // Account 3 receives the transfer, so its balance must rise by exactly 2500.
            const double before = runTask(s.money.account(3)).balance;
            const QString said = runTask(s.money.newTransfer(draft(1, 3, 2500, "CT-1")));
            QVERIFY(!said.isEmpty());
            QCOMPARE(runTask(s.money.account(3)).balance, before + 2500);
            const std::optional<qint64> id = s.transferTo(3, QStringLiteral("CT-1"));
            QVERIFY(id);
            TransferDetail detail = runTask(s.money.transfer(*id));
            QCOMPARE(detail.fromAccountId, std::optional<qint64>(1));
            // The detail gives the amount as text, while the draft takes a number.
            QCOMPARE(detail.amount, QStringLiteral("2500.0"));
            QVERIFY(detail.notes.isEmpty() && !detail.readOnly && !detail.accounts.empty());
            // Moves the source from account 1 to 2 and changes the amount and reference in one
            // edit.
            runTask(s.money.updateTransfer(*id, draft(2, 3, 100, "CT-2")));
            detail = runTask(s.money.transfer(*id));
            QCOMPARE(detail.reference, QStringLiteral("CT-2"));
            // A transfer from an account to itself is refused.
            QCOMPARE(apiError(s.money.newTransfer(draft(1, 1, 5, "x"))).statusCode(), 422);
            // The empty reason is refused and the transfer stays, ready for the delete that
            // follows.
            QCOMPARE(apiError(s.money.deleteTransfer(*id, QString())).statusCode(), 422);
            runTask(s.money.deleteTransfer(*id, QStringLiteral("Typed twice")));
            QCOMPARE(apiError(s.money.transfer(*id)).statusCode(), 404);
        } },
    { "audit: the checks, every write in the log, narrowed by kind",
        [](MoneySession &s) {
            const FinanceAudit all = runTask(s.money.audit(std::nullopt));
            QVERIFY(!all.checks.empty());
            // The transfers row made three writes: one recorded, one edited, one removed.
            QVERIFY(all.activity.size() >= 3);
            const FinanceAudit removed = runTask(s.money.audit(QStringLiteral("removed")));
            // Exactly one, so a further removal in an earlier row would break this check.
            QCOMPARE(removed.activity.size(), std::size_t(1));
            QCOMPARE(removed.activity[0].what, QStringLiteral("Transfer removed"));
            QVERIFY(removed.activity[0].who && removed.activity[0].at);
        } },
    { "a product line: its totals and records; the key travels in the query",
        [](MoneySession &s) {
            const FinanceLineDetail line = runTask(s.money.line(QStringLiteral("product:1")));
            QVERIFY(!line.periodLabel.isEmpty());
            QVERIFY(!line.expenseRecords.empty());
            QVERIFY(line.income > 0);
            // The & must be escaped. Sent raw, it would split the query into two parameters, and
            // the server would not see one unknown key.
            QCOMPARE(apiError(s.money.line(QStringLiteral("product:1&line=x"))).statusCode(), 404);
        } },
    { "no start date yet: today's figures, a picked day's, nothing unorganised",
        [](MoneySession &s) {
            const FinanceStart now = runTask(s.money.start(std::nullopt));
            QVERIFY(!now.hasStart && !now.day);
            QVERIFY(now.accounts.size() >= 2);
            QVERIFY(!now.accounts[0].counted);
            const QDate day(2025, 2, 11);
            // The picked day is echoed back even though no start date is set.
            QCOMPARE(runTask(s.money.start(day)).day, std::optional<QDate>(day));
            // Without a start date no record lies before it, so the tab is empty.
            const UnorganisedPage sales = runTask(s.money.unorganised(QStringLiteral("sales"), 1));
            QVERIFY(!sales.hasStart && sales.data.empty());
        } },
    { "start date: saved with one account's count; a transfer before it is read-only",
        [](MoneySession &s) {
            const QDate day(2025, 3, 1);
            // Account 1 gets a counted balance; account 2 is sent without one and must read back
            // that way.
            const QString said
                = runTask(s.money.saveStart(day, { { 1, 300000.0 }, { 2, std::nullopt } }));
            QVERIFY(!said.isEmpty());
            const FinanceStart start = runTask(s.money.start(std::nullopt));
            QVERIFY(start.hasStart);
            QCOMPARE(start.startLabel, QStringLiteral("1 Mar 2025"));
            QCOMPARE(start.day, std::optional<QDate>(day));
            QCOMPARE(start.accounts[0].counted, std::optional<double>(300000.0));
            QVERIFY(!start.accounts[1].counted);
            // The count belongs to the start day alone, so another day shows none.
            QVERIFY(!runTask(s.money.start(QDate(2025, 2, 11))).accounts[0].counted);
            // A value of the account, not a text test: its statement now opens with the counted
            // balance.
            QCOMPARE(runTask(s.money.account(1)).startsWith, 300000.0);
            const TransferDetail before = runTask(s.money.transfer(1)); // 10 Feb 2025
            // The transfer of 10 February lies before the start on 1 March, so it is locked, and
            // the edit below is refused.
            QVERIFY(before.readOnly);
            QCOMPARE(apiError(s.money.updateTransfer(1, draft(2, 1, 5, "x"))).statusCode(), 422);
            // Tomorrow is refused: a start date cannot lie in the future.
            QCOMPARE(
                apiError(s.money.saveStart(QDate::currentDate().addDays(1), {})).statusCode(), 422);
        } },
    { "unorganised data: the summary, and tabs paged by the server",
        [](MoneySession &s) {
            // Works only because the previous row left a start date on the server.
            const UnorganisedPage summary
                = runTask(s.money.unorganised(QStringLiteral("summary"), 1));
            QVERIFY(summary.hasStart && !summary.startLabel.isEmpty());
            QVERIFY(!summary.totals.empty() && !summary.data.empty());
            QCOMPARE(summary.accounts[0].countedAtStart, std::optional<double>(300000.0));
            const UnorganisedPage first = runTask(s.money.unorganised(QStringLiteral("sales"), 1));
            QCOMPARE(first.currentPage, 1);
            QVERIFY(first.toldLastPage && first.lastPage > 1);
            const qint64 last = first.lastPage;
            // Fetches the last page by the number the server gave, to show that this page exists
            // and holds rows.
            const UnorganisedPage end = runTask(s.money.unorganised(QStringLiteral("sales"), last));
            QCOMPARE(end.currentPage, last);
            QVERIFY(end.hasRows && !end.data.empty());
            QVERIFY(first.data[0].record.date && first.data[0].record.amount > 0);
            for (const char *tab : { "expenses", "capital", "repayments", "transfers", "given" }) {
                const UnorganisedPage page
                    = runTask(s.money.unorganised(QString::fromLatin1(tab), 1));
                // QVERIFY2 prints the tab's name, so a failure tells which one was empty.
                QVERIFY2(page.hasStart && !page.data.empty(), tab);
            }
        } },
    { "start date removed: every record counts again",
        [](MoneySession &s) {
            QVERIFY(!runTask(s.money.clearStart()).isEmpty());
            QVERIFY(!runTask(s.money.start(std::nullopt)).hasStart);
            // The same transfer that was read-only under the start date can be edited again.
            QVERIFY(!runTask(s.money.transfer(1)).readOnly);
            // Nothing is left to clear, so a second call is refused.
            QCOMPARE(apiError(s.money.clearStart()).statusCode(), 422);
        } },
};

} // namespace finance_money_contract

class FinanceMoneyContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<finance_money_contract::MoneySession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    // Must run after all rows, as they share this session and its server.
    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(finance_money_contract::kRows); }
    void calls() { contract_rows::runRow(finance_money_contract::kRows, *m_session); }

private:
    // Empty until initTestCase fills it; calls() dereferences it without a check.
    std::unique_ptr<finance_money_contract::MoneySession> m_session;
};

ZELQA_TEST(FinanceMoneyContractTest);
#include "finance_money_contract_test.moc"
