// The company assets register against the demo platform server: a reply the server sends
// that the client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/admin_assets_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QDate>
#include <QTest>
#include <algorithm>
#include <memory>

namespace admin_assets_contract {

/// The platform with an admin signed in; rows that change data make what they change.
struct AssetsSession
{
    // Must stay declared before the repository reference: members are initialised in this order,
    // and the reference is read from the platform's container.
    DemoPlatform platform;
    AdminAssetsRepository &assets = platform.container.read(adminAssetsRepositoryProvider);

    // Searches by name, then compares exactly, so a search for "Contract VPS" that also returns
    // "Contract VPS, changed" still picks the right one. Looks through the one page that comes
    // back and gives nullopt when the name is not on it.
    [[nodiscard]] std::optional<AdminAsset> named(const QString &name)
    {
        const AdminAssetPage page
            = runTask(assets.assets(QStringLiteral("all"), std::nullopt, name));
        const auto it = std::find_if(page.data.begin(), page.data.end(),
            [&](const AdminAsset &a) { return a.name == name; });
        return it == page.data.end() ? std::nullopt : std::optional(*it);
    }

    /// A new asset named `name`, ending on `ends`.
    AdminAsset add(const QString &name, std::optional<QString> ends)
    {
        // The rows rely on these fixed values: the create row expects the cost of 25.5 and the
        // monthly cycle back, and the renew row counts on a one-month step. Without `ends` the
        // asset has no end date.
        const AdminAssetBody body { .name = name,
            .category = QStringLiteral("hosting"),
            .purchasedAt = QStringLiteral("2026-01-10"),
            .expiresAt = std::move(ends),
            .billingCycle = QStringLiteral("monthly"),
            .cost = 25.5,
            .currency = QStringLiteral("USD") };
        runTask(assets.create(body));
        // The asset is read back from the list, which supplies its id. The first match wins, so
        // each row needs a name of its own.
        const std::optional<AdminAsset> made = named(name);
        if (!made) {
            // A QVERIFY failure leaves by a plain return, which a function with a result cannot
            // use, so this throws.
            throw std::runtime_error("the new asset is not listed");
        }
        return *made;
    }
};

using contract_rows::apiError;

using Row = contract_rows::Row<AssetsSession>;

// The rows run against one shared session, so an asset made in one row can still be there in the
// next. Checks on the list must allow for that.
const Row kRows[] = {
    { "assets: counts, categories, pages and filters",
        [](AssetsSession &s) {
            const AdminAssetPage all
                = runTask(s.assets.assets(QStringLiteral("all"), std::nullopt, QString()));
            QVERIFY(all.canManage);
            QVERIFY(all.hasMore());
            // Lower bounds, so further assets in the register do not break the row.
            QVERIFY(all.countOf(QStringLiteral("all")) >= 12);
            QVERIFY(all.countOf(QStringLiteral("expired")) >= 1);
            QVERIFY(all.countOf(QStringLiteral("soon")) >= 1);
            QVERIFY(adminAssetLabelOf(all.categories, QStringLiteral("domain")));
            // The last argument is the page number; the first request left it out. The hasMore
            // check above is what makes a filled second page a fair demand.
            const AdminAssetPage second
                = runTask(s.assets.assets(QStringLiteral("all"), std::nullopt, QString(), 2));
            QCOMPARE(second.currentPage, 2);
            QVERIFY(!second.data.empty());
            const AdminAssetPage ended
                = runTask(s.assets.assets(QStringLiteral("expired"), std::nullopt, QString()));
            // all_of also holds for an empty page; the count checked above is what asks for an
            // expired asset.
            QVERIFY(std::all_of(ended.data.begin(), ended.data.end(),
                [](const AdminAsset &a) { return a.state == "expired" && a.daysLeft < 0; }));
            const AdminAssetPage domains = runTask(s.assets.assets(
                QStringLiteral("all"), QStringLiteral("domain"), QStringLiteral("Global")));
            // Checked first, because the all_of below would pass on an empty result. The category
            // and the search term apply together, and here the term is expected to match the
            // vendor.
            QVERIFY(!domains.data.empty());
            QVERIFY(std::all_of(domains.data.begin(), domains.data.end(), [](const AdminAsset &a) {
                return a.category == "domain" && a.vendor == "Global Names";
            }));
        } },
    { "asset: one, with an ftp link among them",
        [](AssetsSession &s) {
            // The list is used just to learn the id; the details come from the single-asset
            // request.
            const std::optional<AdminAsset> backup = s.named(QStringLiteral("Backup storage"));
            QVERIFY(backup);
            const AdminAsset one = runTask(s.assets.asset(backup->id));
            QVERIFY(one.purchaseUrl->startsWith(QStringLiteral("ftp:")));
            QCOMPARE(one.categoryLabel, QStringLiteral("Hosting"));
            // An id the demo register is expected not to hold.
            QVERIFY(apiError(s.assets.asset(999999)).statusCode() == 404);
        } },
    { "options",
        [](AssetsSession &s) {
            const AdminAssetOptions options = runTask(s.assets.options());
            QVERIFY(adminAssetLabelOf(options.categories, QStringLiteral("domain")));
            QVERIFY(adminAssetLabelOf(options.cycles, QStringLiteral("yearly")));
            QVERIFY(!options.admins.isEmpty());
        } },
    { "create, refused without a name",
        [](AssetsSession &s) {
            const AdminAsset made
                = s.add(QStringLiteral("Contract VPS"), QStringLiteral("2030-05-01"));
            QCOMPARE(made.cost, 25.5);
            QCOMPARE(made.billingCycle, QStringLiteral("monthly"));
            // The name alone is left out of the fields the other rows fill as text, so the refusal
            // must come with a message tied to a field.
            const ApiException refused
                = apiError(s.assets.create(AdminAssetBody { .category = QStringLiteral("domain"),
                    .billingCycle = QStringLiteral("yearly"),
                    .currency = QStringLiteral("TZS") }));
            QCOMPARE(refused.statusCode(), 422);
            QVERIFY(!anyFieldError(refused).isEmpty());
        } },
    { "update",
        [](AssetsSession &s) {
            // Made without an end date, and the update gives none either, so the asset stays
            // non-renewable even with autoRenew switched on.
            const AdminAsset made = s.add(QStringLiteral("Contract VPS, changed"), std::nullopt);
            const QString message = runTask(s.assets.update(made.id,
                { .name = made.name,
                    .category = QStringLiteral("software"),
                    .billingCycle = QStringLiteral("yearly"),
                    .currency = QStringLiteral("TZS"),
                    .autoRenew = true,
                    .notes = QStringLiteral("Moved.") }));
            QVERIFY(!message.isEmpty());
            // The update returns a message, not the asset, so the stored values are fetched again.
            const AdminAsset changed = runTask(s.assets.asset(made.id));
            QCOMPARE(changed.category, QStringLiteral("software"));
            QCOMPARE(changed.notes, QStringLiteral("Moved."));
            QVERIFY(changed.autoRenew);
            QVERIFY(!changed.canRenew);
        } },
    { "renew moves the end one cycle",
        [](AssetsSession &s) {
            const AdminAsset made
                = s.add(QStringLiteral("Contract VPS, renewed"), QStringLiteral("2030-05-31"));
            QVERIFY(made.canRenew);
            QVERIFY(!runTask(s.assets.renew(made.id)).isEmpty());
            const AdminAsset renewed = runTask(s.assets.asset(made.id));
            // One month on from 31 May is 30 June, as June has no 31st; this pins the clamping to
            // the month's last day.
            QCOMPARE(renewed.expiresAt, QStringLiteral("2030-06-30"));
            // Renewing also replaces the purchase date, 2026-01-10 from add(), with today's. The
            // test's local date and the server's must therefore agree.
            QCOMPARE(renewed.purchasedAt, QDate::currentDate().toString(Qt::ISODate));
            const AdminAsset endless = s.add(QStringLiteral("Contract stamp"), std::nullopt);
            // With no end date there is nothing to move, so the server refuses.
            QCOMPARE(apiError(s.assets.renew(endless.id)).statusCode(), 422);
        } },
    { "delete",
        [](AssetsSession &s) {
            const AdminAsset made = s.add(QStringLiteral("Contract VPS, deleted"), std::nullopt);
            QVERIFY(!runTask(s.assets.remove(made.id)).isEmpty());
            // The reply is a message, so the removal is confirmed by searching the list for the
            // name.
            QVERIFY(!s.named(QStringLiteral("Contract VPS, deleted")));
        } },
};

} // namespace admin_assets_contract

class AdminAssetsContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Starts the platform and signs the admin in once, before the first row. If this fails, Qt
    // Test skips the rows, so they do not meet an empty session.
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<admin_assets_contract::AssetsSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    // Ends the session here, while the test is still running, not when the test object is
    // destroyed.
    void cleanupTestCase() { m_session.reset(); }

    // Qt Test calls this before calls(), which then runs once for each row added.
    void calls_data() { contract_rows::addRows(admin_assets_contract::kRows); }
    void calls() { contract_rows::runRow(admin_assets_contract::kRows, *m_session); }

private:
    // A pointer, so the platform starts in initTestCase and not when the test object is
    // constructed.
    std::unique_ptr<admin_assets_contract::AssetsSession> m_session;
};

ZELQA_TEST(AdminAssetsContractTest);
#include "admin_assets_contract_test.moc"
