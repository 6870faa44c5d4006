// The VPN administration against the demo platform server: a reply the server sends that the
// client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin_vpn_api.h"
#include "features/admin/vpn/vpn_overview_tab.h"
#include "features/admin/vpn/vpn_plans_tab.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

namespace admin_vpn_contract {

struct VpnSession
{
    DemoPlatform platform;
    AdminVpnRepository &vpn = platform.container.read(adminVpnRepositoryProvider);

    /// The overview's first order with `number`.
    Json order(const std::string &number)
    {
        const Json overview = runTask(vpn.overview());
        for (const Json &order : overview.at("orders")) {
            if (order.value("order_number", "") == number) {
                return order;
            }
        }
        throw std::runtime_error("no order " + number);
    }

    Json firstPlan() { return runTask(vpn.plans()).at("data").at(0); }
};

/// The screen reads the whole reply, as the admin would see it.
void readsAsPage(QWidget *(*build)(const Json &), const Json &reply)
{
    std::unique_ptr<QWidget> page(build(reply));
    QVERIFY(page);
}

using contract_rows::apiError;

using Row = contract_rows::Row<VpnSession>;

const Row kRows[] = {
    { "overview: figures, rates and orders the screen reads",
        [](VpnSession &s) {
            const Json overview = runTask(s.vpn.overview());
            readsAsPage(&VpnOverviewTab::build, overview);
            QVERIFY(overview.at("can_manage").get<bool>());
            QVERIFY(overview.at("stats").at("payments").at("revenue_this_month").size() > 0);
            QVERIFY(overview.at("rates").at("USD").get<double>() > 0);
        } },
    { "retry: a failed activation goes through once",
        [](VpnSession &s) {
            const Json failed = s.order("VT-24077");
            QVERIFY(failed.at("can_retry").get<bool>());
            QVERIFY(!runTask(s.vpn.retryOrder(failed.at("id").get<qint64>())).isEmpty());
            QVERIFY(s.order("VT-24077").at("activated").get<bool>());
            QCOMPARE(apiError(s.vpn.retryOrder(failed.at("id").get<qint64>())).statusCode(), 422);
        } },
    { "retry: an order not paid is refused",
        [](VpnSession &s) {
            const qint64 id = s.order("VT-24090").at("id").get<qint64>();
            QCOMPARE(apiError(s.vpn.retryOrder(id)).statusCode(), 422);
        } },
    { "plans: plans, products and rates the screen reads",
        [](VpnSession &s) {
            const Json plans = runTask(s.vpn.plans());
            readsAsPage(&VpnPlansTab::build, plans);
            QVERIFY(!plans.at("data").empty());
            QVERIFY(!plans.at("vantiro_products").empty());
            QCOMPARE(plans.at("rates").at("CNY").get<double>(), 0.0028);
        } },
    { "plans: update Vantiro now",
        [](VpnSession &s) { QVERIFY(!runTask(s.vpn.syncPlans()).isEmpty()); } },
    { "plans: a saved plan is listed as saved",
        [](VpnSession &s) {
            const qint64 id = s.firstPlan().at("id").get<qint64>();
            const Json body = { { "name", "Contract month" }, { "days", 31 }, { "max_devices", 4 },
                { "price_usd", 5.0 }, { "price_cny", 35.0 }, { "price_tzs", 12500.0 },
                { "is_active", true } };
            QVERIFY(!runTask(s.vpn.updatePlan(id, body)).isEmpty());
            const Json saved = s.firstPlan();
            QCOMPARE(saved.at("name").get<std::string>(), "Contract month");
            QCOMPARE(saved.at("days").get<int>(), 31);
            QCOMPARE(saved.at("price_tzs").get<double>(), 12500.0);
        } },
    { "plans: an empty name is refused with 422",
        [](VpnSession &s) {
            const qint64 id = s.firstPlan().at("id").get<qint64>();
            const Json body
                = { { "name", "" }, { "days", 30 }, { "max_devices", 3 }, { "price_usd", 4.5 },
                      { "price_cny", 30.0 }, { "price_tzs", 11000.0 }, { "is_active", true } };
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

    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(admin_vpn_contract::kRows); }
    void calls() { contract_rows::runRow(admin_vpn_contract::kRows, *m_session); }

private:
    std::unique_ptr<admin_vpn_contract::VpnSession> m_session;
};

ZELQA_TEST(AdminVpnContractTest);
#include "admin_vpn_contract_test.moc"
