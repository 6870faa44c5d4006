// The VPN administration against the demo platform server: a reply the server sends that the
// client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/plans/vpn_plans_tab.h"
#include "features/admin/vpn/vpn_overview_tab.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <memory>

namespace admin_vpn_contract {

// Holds a running server and the repository that talks to it. The helpers ask the server again on
// each call, so a row that changes something and then calls them sees the new state.
struct VpnSession
{
    DemoPlatform platform;
    AdminVpnRepository &vpn = platform.container.read(adminVpnRepositoryProvider);

    /// The overview's first order with `number`.
    VpnOrder order(const QString &number)
    {
        // Searches only the orders the overview lists. A missing number throws with the number in
        // the message, so the failed row names the order it needed.
        const VpnOverview overview = runTask(vpn.overview());
        for (const VpnOrder &order : overview.orders) {
            if (order.orderNumber == number) {
                return order;
            }
        }
        throw std::runtime_error("no order " + number.toStdString());
    }

    // The rows that save a plan read it back through this too, so they rely on an update leaving
    // that plan first in the list.
    VpnPlan firstPlan() { return runTask(vpn.plans()).plans.at(0); }
};

/// The screen reads the whole reply, as the admin would see it.
template <typename Reply> void readsAsPage(QWidget *(*build)(const Reply &), const Reply &reply)
{
    // The built widget has no parent and belongs to the caller, so the unique_ptr deletes it when
    // the check ends.
    std::unique_ptr<QWidget> page(build(reply));
    // On failure QVERIFY returns from this helper only: the row is marked as failed, yet its
    // remaining lines still run.
    QVERIFY(page);
}

using contract_rows::apiError;

using Row = contract_rows::Row<VpnSession>;

const Row kRows[] = {
    { "overview: figures, rates and orders the screen reads",
        [](VpnSession &s) {
            const VpnOverview overview = runTask(s.vpn.overview());
            readsAsPage(&VpnOverviewTab::build, overview);
            QVERIFY(overview.canManage);
            // Checked before the next line dereferences stats; a failed QVERIFY leaves the row
            // here.
            QVERIFY(overview.stats);
            QVERIFY(!overview.stats->revenue.empty());
            QVERIFY(overview.rates.usd > 0);
        } },
    { "retry: a failed activation goes through once",
        [](VpnSession &s) {
            // This row uses the order up: once activated it cannot be retried, so the row passes
            // once per server start.
            const VpnOrder failed = s.order(QStringLiteral("VT-24077"));
            QVERIFY(failed.canRetry);
            QVERIFY(!runTask(s.vpn.retryOrder(failed.id.required())).isEmpty());
            QVERIFY(s.order(QStringLiteral("VT-24077")).activated);
            // The copy taken before the retry still gives the id; the server now has to refuse the
            // same request.
            QCOMPARE(apiError(s.vpn.retryOrder(failed.id.required())).statusCode(), 422);
        } },
    { "retry: an order not paid is refused",
        [](VpnSession &s) {
            const qint64 id = s.order(QStringLiteral("VT-24090")).id.required();
            QCOMPARE(apiError(s.vpn.retryOrder(id)).statusCode(), 422);
        } },
    { "plans: plans, products and rates the screen reads",
        [](VpnSession &s) {
            const VpnPlans plans = runTask(s.vpn.plans());
            readsAsPage(&VpnPlansTab::build, plans);
            QVERIFY(!plans.plans.empty());
            QVERIFY(!plans.vantiroProducts.isEmpty());
            QCOMPARE(plans.rates.cny, 0.0028);
        } },
    { "plans: update Vantiro now",
        [](VpnSession &s) { QVERIFY(!runTask(s.vpn.syncPlans()).isEmpty()); } },
    { "plans: a saved plan is listed as saved",
        [](VpnSession &s) {
            const qint64 id = s.firstPlan().id.required();
            // The values go in by position: below, 31 is read back as days and 12500.0 as
            // priceTzs.
            const VpnPlanBody body { QStringLiteral("Contract month"), 31, 4, 5.0, 35.0, 12500.0,
                true };
            QVERIFY(!runTask(s.vpn.updatePlan(id, body)).isEmpty());
            const VpnPlan saved = s.firstPlan();
            QCOMPARE(saved.name.value_or(QString()), QStringLiteral("Contract month"));
            QCOMPARE(saved.days.value_or(QString()), QStringLiteral("31"));
            // The price arrives as text and is compared as a number, so "12500" and "12500.00"
            // would both pass. A missing price becomes an empty string, which converts to 0 and
            // fails.
            QCOMPARE(saved.priceTzs.value_or(QString()).toDouble(), 12500.0);
        } },
    { "plans: an empty name is refused with 422",
        [](VpnSession &s) {
            const qint64 id = s.firstPlan().id.required();
            // Only the name is empty, so that the refusal can be pinned to it; the message is
            // compared word for word below.
            const VpnPlanBody body { QString(), 30, 3, 4.5, 30.0, 11000.0, true };
            const ApiException refused = apiError(s.vpn.updatePlan(id, body));
            QCOMPARE(refused.statusCode(), 422);
            QCOMPARE(refused.message(), QStringLiteral("The name field is required."));
        } },
};

} // namespace admin_vpn_contract

class AdminVpnContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<admin_vpn_contract::VpnSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    // Destroying the session runs the platform's destructor, which kills the server process and
    // waits for it to end.
    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(admin_vpn_contract::kRows); }
    void calls() { contract_rows::runRow(admin_vpn_contract::kRows, *m_session); }

private:
    std::unique_ptr<admin_vpn_contract::VpnSession> m_session;
};

ZELQA_TEST(AdminVpnContractTest);
#include "admin_vpn_contract_test.moc"
