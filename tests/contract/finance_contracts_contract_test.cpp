// Staff contracts against the demo platform server: the filtered reads with their counts and
// choices, and a new contract. The rows run in order on one unlocked session.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "data/admin/finance/admin_finance_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <memory>

namespace finance_contracts_contract {

// Checks the staff contract reads and the saving of a contract against a demo server, with rows
// that share one ContractsSession. The first row also unlocks finance through a second repository
// from the same container, and the later rows depend on that. The fixture signs in the admin
// before any row runs. The member reference is bound from the platform's container, so the
// platform must be declared first.
struct ContractsSession
{
    DemoPlatform platform;
    FinanceHrRepository &contracts = platform.container.read(financeHrRepositoryProvider);
};

using contract_rows::apiError;
using Row = contract_rows::Row<ContractsSession>;

// The start is today, so an end date of yesterday falls before it; nullopt makes the contract
// open-ended.
ContractDraft draft(qint64 staff, std::optional<QDate> end)
{
    return { .staffId = staff,
        .startDate = QDate::currentDate(),
        .endDate = end,
        .basicSalary = 1500000,
        .contractType = QStringLiteral("Fixed term"),
        .status = QStringLiteral("active"),
        .notes = QString() };
}

const Row kRows[] = {
    { "locked: the contracts are 423",
        [](ContractsSession &s) {
            QCOMPARE(apiError(s.contracts.contracts(QStringLiteral("all"))).statusCode(), 423);
            AdminFinanceRepository &finance
                = s.platform.container.read(adminFinanceRepositoryProvider);
            runTask(finance.unlock(QStringLiteral("246810")));
        } },
    { "read: every filter with its counts, the staff and the statuses",
        [](ContractsSession &s) {
            // The counts on this one page are the yardstick for each filtered read below.
            const ContractsPage all = runTask(s.contracts.contracts(QStringLiteral("all")));
            QVERIFY(!all.data.empty() && !all.staff.empty());
            QVERIFY(all.statuses.contains(QStringLiteral("active")));
            for (const char *key : { "active", "expiring", "expired" }) {
                const QString filter = QLatin1String(key);
                const ContractsPage page = runTask(s.contracts.contracts(filter));
                // The cast gives both sides one type, which QCOMPARE requires.
                QCOMPARE(qint64(page.data.size()), all.count(filter));
            }
            // Without this, an empty "expiring" page would agree with a count of 0 and prove
            // little.
            QVERIFY(all.count(QStringLiteral("expiring")) > 0);
        } },
    { "save: an open-ended active contract is listed; a bad end date is a field error",
        [](ContractsSession &s) {
            const ContractsPage before = runTask(s.contracts.contracts(QStringLiteral("active")));
            // back() needs a non-empty staff list, which the read row has checked for the "all"
            // page.
            const qint64 staff = before.staff.back().id;
            // Ends yesterday but starts today, so the server refuses it and names the end_date
            // field.
            const ApiException refused = apiError(
                s.contracts.saveContract(draft(staff, QDate::currentDate().addDays(-1))));
            QCOMPARE(refused.statusCode(), 422);
            QVERIFY(!refused.firstError(QStringLiteral("end_date")).isEmpty());
            QVERIFY(!runTask(s.contracts.saveContract(draft(staff, std::nullopt))).isEmpty());
            const ContractsPage after = runTask(s.contracts.contracts(QStringLiteral("active")));
            // Exactly one more: the refused draft must add nothing and the open-ended one must
            // count as active. A count of 4 would become 5.
            QCOMPARE(
                after.count(QStringLiteral("active")), before.count(QStringLiteral("active")) + 1);
            // Expects the new contract at the head of the list, with neither an end date nor days
            // left.
            QVERIFY(!after.data.front().endDate && !after.data.front().daysLeft);
        } },
};

} // namespace finance_contracts_contract

class FinanceContractsContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            // Built here and not in the constructor, so the server starts only when the test runs.
            m_session = std::make_unique<finance_contracts_contract::ContractsSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    // Ends the child process by destroying the platform that owns it.
    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(finance_contracts_contract::kRows); }
    void calls() { contract_rows::runRow(finance_contracts_contract::kRows, *m_session); }

private:
    std::unique_ptr<finance_contracts_contract::ContractsSession> m_session;
};

ZELQA_TEST(FinanceContractsContractTest);
#include "finance_contracts_contract_test.moc"
