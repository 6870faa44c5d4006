// The vault and team repositories against the demo platform server: a reply the server sends
// that the client cannot read, or a request the server does not answer, fails its row here.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/admin_accounts_repository.h"
#include "data/admin/admin_team_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace vault_team_contract {

// Both references are read from the container in `platform`, so `platform` has to be declared
// before them: members are initialised in that order. They are taken before the admin signs in, so
// the same repository objects must work with a sign-in that comes later.
struct VaultSession
{
    DemoPlatform platform;
    AdminAccountsRepository &vault = platform.container.read(adminAccountsRepositoryProvider);
    AdminTeamRepository &team = platform.container.read(adminTeamRepositoryProvider);
};

using contract_rows::apiError;

using VaultRow = contract_rows::Row<VaultSession>;

// A complete draft that the server accepts; rows change single fields to test one rule at a time.
// The dates are relative to today, so the plan is always 10 days old with 3 days left, whenever
// the test runs.
VaultAccountDraft vaultDraftFor(qint64 productId)
{
    return { .productId = productId,
        .name = QStringLiteral("Contract seat"),
        .description = QStringLiteral("Made by the contract test"),
        .status = QStringLiteral("available"),
        .planName = QStringLiteral("Monthly"),
        .purchasedAt = QDate::currentDate().addDays(-10),
        .expiresAt = QDate::currentDate().addDays(3),
        .cost = 12.5,
        .costCurrency = QStringLiteral("USD"),
        .autoRenew = true,
        .credentials = QStringLiteral("seat@example.com / pw") };
}

// The rows share one session and its server. The seat that the second row creates stays there as
// an archived account, and the plans row compares the server's figures with each other, not with
// fixed numbers.
const VaultRow kVaultRows[] = {
    { "accounts: list, filter, detail and products",
        [](VaultSession &s) {
            const std::vector<VaultAccount> all = runTask(s.vault.list(std::nullopt));
            QVERIFY(!all.empty());
            // The filtered list must not be empty, or the loop below would pass without checking
            // anything.
            const auto assigned = runTask(s.vault.list(QStringLiteral("assigned")));
            QVERIFY(!assigned.empty());
            for (const VaultAccount &account : assigned) {
                QCOMPARE(account.status.text, QStringLiteral("assigned"));
            }
            const VaultAccount detail = runTask(s.vault.detail(all.front().id));
            QCOMPARE(detail.name, all.front().name);
            QVERIFY(!runTask(s.vault.products()).empty());
            // An id that no account is expected to have; the reply must be a 404 and not an empty
            // account.
            QCOMPARE(apiError(s.vault.detail(999999)).statusCode(), 404);
        } },
    { "create, update, reveal and archive",
        [](VaultSession &s) {
            // A draft needs a product the server knows, so the id is taken from its own list.
            const qint64 product = runTask(s.vault.products()).front().id;
            const std::optional<qint64> id = runTask(s.vault.create(vaultDraftFor(product)));
            // `create` may return no id, so this has to hold before `*id` is read.
            QVERIFY(id);
            VaultAccount made = runTask(s.vault.detail(*id));
            // The detail is only asked whether credentials exist; their text is fetched by
            // `reveal`.
            QVERIFY(made.hasCredentials);
            // Follows from the draft's expiry date, three days ahead.
            QCOMPARE(made.planState, QStringLiteral("expiring"));
            QCOMPARE(made.purchasedAt, std::optional(QDate::currentDate().addDays(-10)));
            QCOMPARE(runTask(s.vault.reveal(*id)),
                std::optional(QStringLiteral("seat@example.com / pw")));

            // The two empty fields mean different things in an update. Missing credentials leave
            // the stored ones as they are, while a missing cost clears the cost; the checks below
            // confirm both.
            VaultAccountDraft kept = vaultDraftFor(product);
            kept.credentials.reset();
            kept.cost.reset();
            kept.status = QStringLiteral("maintenance");
            runTask(s.vault.update(*id, kept));
            made = runTask(s.vault.detail(*id));
            QCOMPARE(made.status.text, QStringLiteral("maintenance"));
            QVERIFY(!made.cost);
            QCOMPARE(runTask(s.vault.reveal(*id)),
                std::optional(QStringLiteral("seat@example.com / pw")));

            // Archiving does not remove the account: its detail can still be read, with the new
            // status.
            runTask(s.vault.archive(*id));
            QCOMPARE(runTask(s.vault.detail(*id)).status.text, QStringLiteral("archived"));
            // An account cannot be created as already assigned. The rest of the draft is the one
            // accepted above, so the status alone causes the 422.
            VaultAccountDraft refused = vaultDraftFor(product);
            refused.status = QStringLiteral("assigned");
            QCOMPARE(apiError(s.vault.create(refused)).statusCode(), 422);
        } },
    { "plans per filter",
        [](VaultSession &s) {
            const AiPlansPage all = runTask(s.vault.plans(QStringLiteral("all")));
            // The whole list has to fit in this reply. A missing total counts as 0 here, but it
            // cannot equal the sum on the next line.
            QCOMPARE(qint64(all.data.size()), all.total.value_or(0));
            // The four states must cover the plans without overlap: 2 active, 1 expiring, 1
            // expired and 0 unknown need a total of 4.
            QCOMPARE(all.active + all.expiring + all.expired + all.unknown, all.total);
            QVERIFY(all.expiringDays > 0 && !all.costByCurrency.isEmpty());
            const AiPlansPage ended = runTask(s.vault.plans(QStringLiteral("expired")));
            QCOMPARE(qint64(ended.data.size()), ended.expired);
            for (const VaultAccount &account : ended.data) {
                QCOMPARE(account.planState, QStringLiteral("expired"));
                // Expired means strictly below zero; a plan with 0 days left would fail here.
                QVERIFY(account.daysLeft && *account.daysLeft < 0);
            }
        } },
    { "team: list, add, change and revoke",
        [](VaultSession &s) {
            const TeamData before = runTask(s.team.team());
            QVERIFY(!before.roles.empty() && !before.groups.empty());
            // The signed-in admin must be in the list, marked as self. The revoke check at the end
            // of the row relies on finding that entry.
            QVERIFY(std::any_of(before.members.begin(), before.members.end(),
                [](const TeamMember &m) { return m.isSelf && m.isSuperAdmin; }));
            // Uses a permission key the server offers, so the test holds no key of its own.
            const QString key = before.groups.front().permissions.front().key;
            runTask(s.team.create({ .name = QStringLiteral("Contract Admin"),
                .email = QStringLiteral("contract.admin@example.com"),
                .password = QStringLiteral("demo12345"),
                .passwordConfirmation = QStringLiteral("demo12345"),
                .role = QStringLiteral("support"),
                .permissions = { key } }));
            const TeamData after = runTask(s.team.team());
            // Finds the new member by email, since `create` is not asked for an id here. The
            // iterator points into `after`, which outlives the update and the revoke.
            const auto added
                = std::find_if(after.members.begin(), after.members.end(), [](const TeamMember &m) {
                      return m.email == QLatin1String("contract.admin@example.com");
                  });
            QVERIFY(added != after.members.end());
            QCOMPARE(added->permissions, QStringList { key });
            // Raises the member to super admin with no separate permissions; revoking must still
            // work on that role.
            runTask(s.team.update(added->id, QStringLiteral("super_admin"), {}));
            runTask(s.team.revoke(added->id));
            const TeamData last = runTask(s.team.team());
            QCOMPARE(last.members.size(), before.members.size());
            const auto self = std::find_if(before.members.begin(), before.members.end(),
                [](const TeamMember &m) { return m.isSelf; });
            // Revoking one's own access is refused, even for a super admin.
            QCOMPARE(apiError(s.team.revoke(self->id)).statusCode(), 422);
            // The password has five characters and its confirmation differs. Only the 422 is
            // checked, not which of the two caused it.
            QCOMPARE(apiError(s.team.create({ .name = QStringLiteral("X"),
                                  .email = QStringLiteral("x@example.com"),
                                  .password = QStringLiteral("short"),
                                  .passwordConfirmation = QStringLiteral("other"),
                                  .role = QStringLiteral("admin") }))
                         .statusCode(),
                422);
        } },
};

} // namespace vault_team_contract

using namespace vault_team_contract;

class VaultTeamContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            // Held by pointer, so the session stays at one address from here until
            // `cleanupTestCase`.
            m_session = std::make_unique<VaultSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(kVaultRows); }
    void calls() { contract_rows::runRow(kVaultRows, *m_session); }

private:
    std::unique_ptr<VaultSession> m_session;
};

ZELQA_TEST(VaultTeamContractTest);
#include "vault_team_contract_test.moc"
