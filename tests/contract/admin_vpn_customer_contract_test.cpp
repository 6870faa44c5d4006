// A VPN customer's page against the demo platform server: a reply the server sends that the
// client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/vpn_customer_screen.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QLabel>
#include <QTest>
#include <memory>

namespace admin_vpn_customer_contract {

// Seeded customers and subscriptions; each row works on its own.
constexpr qint64 kAmina = 1201;
// Two rows change this customer's data, one the customer's status and one the monthly
// subscription; both end by restoring what they suspended.
constexpr qint64 kBaraka = 1202;
// Receives the granted plan, which stays on the server for the rest of the run.
constexpr qint64 kChen = 1203;
// Has to belong to kAmina and have an end date, because the extend row looks it up in her list and
// compares the dates.
constexpr qint64 kAminaYearly = 1501;
constexpr qint64 kBarakaMonthly = 1502;

struct VpnSession
{
    DemoPlatform platform;
    AdminVpnRepository &vpn = platform.container.read(adminVpnRepositoryProvider);

    VpnCustomerDetail customer(qint64 id) { return runTask(vpn.customer(id)); }

    // Subscriptions are read from the customer's page, so the owner's id is needed as well; an id
    // held by another customer counts as missing and throws.
    VpnSubscription subscription(qint64 customerId, qint64 id)
    {
        const VpnCustomerDetail reply = customer(customerId);
        for (const VpnSubscription &entry : reply.subscriptions) {
            if (entry.id.value == id) {
                return entry;
            }
        }
        throw std::runtime_error("no subscription " + std::to_string(id));
    }
};

using contract_rows::apiError;

using Row = contract_rows::Row<VpnSession>;

const Row kRows[] = {
    { "customer: the page shows the whole reply",
        [](VpnSession &) {
            // The screen is given the id alone and this row leaves the session unused; it checks
            // the label the user sees, not the reply.
            VpnCustomerScreen page(kAmina);
            // QTRY_VERIFY keeps the event loop running while it waits, so the label may appear
            // after the constructor has returned. Once it passes, the lookup below finds the label
            // and can be dereferenced.
            QTRY_VERIFY(page.findChild<QLabel *>(QStringLiteral("vpnCustomerTitle")));
            QCOMPARE(page.findChild<QLabel *>(QStringLiteral("vpnCustomerTitle"))->text(),
                QStringLiteral("amina@example.com"));
        } },
    { "customer: every list the page reads",
        [](VpnSession &s) {
            const VpnCustomerDetail reply = s.customer(kAmina);
            QVERIFY(!reply.subscriptions.empty());
            QVERIFY(!reply.devices.empty());
            QVERIFY(!reply.invoices.empty());
            QVERIFY(!reply.plans.empty());
            QCOMPARE(apiError(s.vpn.customer(999999)).statusCode(), 404);
        } },
    { "status: suspend, then restore; twice the same is refused",
        [](VpnSession &s) {
            QVERIFY(!runTask(s.vpn.setCustomerStatus(kBaraka, QStringLiteral("suspended"),
                                 QStringLiteral("Chargeback")))
                         .isEmpty());
            QCOMPARE(s.customer(kBaraka).customer.status.text, QStringLiteral("suspended"));
            // Has to come before the restore: the refusal depends on the customer being suspended
            // already.
            QCOMPARE(apiError(s.vpn.setCustomerStatus(
                                  kBaraka, QStringLiteral("suspended"), std::nullopt))
                         .statusCode(),
                422);
            // Besides checking the restore, this leaves the customer active for the rows that
            // follow.
            QVERIFY(
                !runTask(s.vpn.setCustomerStatus(kBaraka, QStringLiteral("active"), std::nullopt))
                     .isEmpty());
            QCOMPARE(s.customer(kBaraka).customer.status.text, QStringLiteral("active"));
        } },
    { "grant: a zero-amount payment with its note; a plan off sale is refused",
        [](VpnSession &s) {
            QVERIFY(!runTask(
                s.vpn.grantPlan(kChen, QStringLiteral("monthly"), QStringLiteral("Outage in May")))
                         .isEmpty());
            // Index 0 is read as the payment just granted, so the server must list the newest
            // invoice first.
            const VpnPayment given = s.customer(kChen).invoices.at(0);
            QCOMPARE(given.amount.cents, 0.0);
            QCOMPARE(given.plan, QStringLiteral("monthly"));
            QCOMPARE(given.reviewNote.value_or(QString()), QStringLiteral("Outage in May"));
            QCOMPARE(
                apiError(s.vpn.grantPlan(kChen, QStringLiteral("family"), QString())).statusCode(),
                422);
        } },
    { "extend: days move the end; 0 days are refused",
        [](VpnSession &s) {
            // Keeps the end date from before the request, as the second lookup returns only the
            // new one.
            const std::optional<QDateTime> before
                = s.subscription(kAmina, kAminaYearly).expiresAt.at;
            QVERIFY(before);
            QVERIFY(!runTask(s.vpn.extend(kAminaYearly, 30)).isEmpty());
            const std::optional<QDateTime> after
                = s.subscription(kAmina, kAminaYearly).expiresAt.at;
            QVERIFY(after);
            // Asks only that the end moved later, not by exactly 30 days. On failure both dates
            // are printed, such as 2030-01-01T00:00:00 → 2030-01-31T00:00:00.
            QVERIFY2(*after > *before,
                qPrintable(before->toString(Qt::ISODate) + QStringLiteral(" → ")
                    + after->toString(Qt::ISODate)));
            QCOMPARE(apiError(s.vpn.extend(kAminaYearly, 0)).statusCode(), 422);
        } },
    { "subscription: suspend, then restore; restoring an active one is refused",
        [](VpnSession &s) {
            QVERIFY(!runTask(s.vpn.suspend(kBarakaMonthly, QString())).isEmpty());
            QCOMPARE(
                s.subscription(kBaraka, kBarakaMonthly).status.text, QStringLiteral("suspended"));
            QVERIFY(!runTask(s.vpn.restore(kBarakaMonthly)).isEmpty());
            QCOMPARE(s.subscription(kBaraka, kBarakaMonthly).status.text, QStringLiteral("active"));
            // The same call succeeded two steps earlier, when the subscription was suspended; now
            // that it is active again the server must answer 422.
            QCOMPARE(apiError(s.vpn.restore(kBarakaMonthly)).statusCode(), 422);
        } },
};

} // namespace admin_vpn_customer_contract

class AdminVpnCustomerContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Starting the server and signing in can both throw, and run reports either as a failure
        // with its message.
        contract_rows::run([&] {
            m_session = std::make_unique<admin_vpn_customer_contract::VpnSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(admin_vpn_customer_contract::kRows); }
    void calls() { contract_rows::runRow(admin_vpn_customer_contract::kRows, *m_session); }

private:
    // Held by pointer so that the server starts in initTestCase, inside run, and not when the test
    // object is built.
    std::unique_ptr<admin_vpn_customer_contract::VpnSession> m_session;
};

ZELQA_TEST(AdminVpnCustomerContractTest);
#include "admin_vpn_customer_contract_test.moc"
