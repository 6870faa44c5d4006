// The VPN administration's lists, proofs and the device and payment actions against the demo
// platform server: a reply the server sends that the client cannot read, or a request the
// server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin_vpn_api.h"
#include "features/admin/vpn/vpn_customer_card.h"
#include "features/admin/vpn/vpn_device_card.h"
#include "features/admin/vpn/vpn_invoice_card.h"
#include "support/run_task.h"
#include "support/test_registry.h"
#include "widgets/network_image.h"

#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

namespace admin_vpn_lists_contract {

struct VpnListsSession
{
    DemoPlatform platform;
    AdminVpnRepository &vpn = platform.container.read(adminVpnRepositoryProvider);

    /// Every row of the payments with `status`, over all pages.
    std::vector<Json> payments(const QString &status)
    {
        return all([&](qint64 page) { return vpn.payments(page, {}, status); });
    }

    std::vector<Json> devices(const QString &filter)
    {
        return all([&](qint64 page) { return vpn.devices(filter, page, {}); });
    }

    template <typename Load> std::vector<Json> all(Load load)
    {
        std::vector<Json> rows;
        for (qint64 page = 1;; ++page) {
            VpnPage loaded = runTask(load(page));
            rows.insert(rows.end(), loaded.data.begin(), loaded.data.end());
            if (loaded.page >= loaded.lastPage) {
                return rows;
            }
        }
    }
};

using contract_rows::apiError;
using Row = contract_rows::Row<VpnListsSession>;

/// The first row whose `key` holds `value`.
Json rowWith(const std::vector<Json> &rows, const char *key, const Json &value)
{
    for (const Json &row : rows) {
        if (row.contains(key) && row.at(key) == value) {
            return row;
        }
    }
    throw std::runtime_error(std::string("no row with ") + key + " = " + value.dump());
}

const Row kRows[] = {
    { "customers: small pages with a total, cards the list builds, a search",
        [](VpnListsSession &s) {
            const VpnPage first = runTask(s.vpn.customers(1, {}));
            QVERIFY(first.lastPage > 1); // "Load more" shows
            QVERIFY(first.total > qint64(first.data.size()));
            const std::vector<Json> rows
                = s.all([&](qint64 page) { return s.vpn.customers(page, {}); });
            QCOMPARE(qint64(rows.size()), first.total);
            for (const Json &row : rows) {
                VpnCustomerCard card(row, {});
            }
            QVERIFY(rowWith(rows, "status", "suspended").at("subscription").is_object());
            const VpnPage found = runTask(s.vpn.customers(1, QStringLiteral("CHEN")));
            QCOMPARE(found.total, qint64(1));
            QCOMPARE(found.data.at(0).at("email").get<std::string>(), "chen.li@example.com");
        } },
    { "devices: each chip's key, cards the list builds",
        [](VpnListsSession &s) {
            const std::vector<Json> all = s.devices(QStringLiteral("all"));
            for (const Json &row : all) {
                DeviceCard card(row, true, {});
            }
            for (const Json &row : s.devices(QStringLiteral("online"))) {
                QCOMPARE(row.at("state").get<std::string>(), "online");
            }
            QVERIFY(!s.devices(QStringLiteral("removed")).empty());
            for (const Json &row : s.devices(QStringLiteral("errors"))) {
                QVERIFY(row.at("last_error").is_string());
            }
            QVERIFY(rowWith(all, "state", "online").at("customer").at("id").is_number());
            QCOMPARE(apiError(s.vpn.devices(QStringLiteral("odd"), 1, {})).statusCode(), 422);
        } },
    { "payments: each chip's key, cards the list builds",
        [](VpnListsSession &s) {
            for (const QString &status : { QStringLiteral("review"), QStringLiteral("pending"),
                     QStringLiteral("paid"), QStringLiteral("failed") }) {
                const std::vector<Json> rows = s.payments(status);
                QVERIFY2(!rows.empty(), qPrintable(status));
                for (const Json &row : rows) {
                    InvoiceCard card(row, {});
                }
            }
            const VpnPage found
                = runTask(s.vpn.payments(1, QStringLiteral("baraka"), QStringLiteral("review")));
            QCOMPARE(found.total, qint64(1));
        } },
    { "proof: a picture, a PDF, and none without has_proof",
        [](VpnListsSession &s) {
            const std::vector<Json> review = s.payments(QStringLiteral("review"));
            int pictures = 0;
            int others = 0;
            for (const Json &row : review) {
                const qint64 id = row.at("id").get<qint64>();
                if (!row.at("has_proof").get<bool>()) {
                    QCOMPARE(apiError(s.vpn.proofBytes(id)).statusCode(), 404);
                    continue;
                }
                const QByteArray bytes = runTask(s.vpn.proofBytes(id));
                ++(NetworkImageCache::decode(bytes).isNull() ? others : pictures);
            }
            QCOMPARE(pictures, 1);
            QCOMPARE(others, 1);
        } },
    { "approve: a pending payment once, then refused",
        [](VpnListsSession &s) {
            const qint64 id = s.payments(QStringLiteral("pending")).at(0).at("id").get<qint64>();
            QVERIFY(!runTask(s.vpn.approvePayment(id)).isEmpty());
            QCOMPARE(rowWith(s.payments(QStringLiteral("paid")), "id", id)
                         .at("status")
                         .get<std::string>(),
                "paid");
            QCOMPARE(apiError(s.vpn.approvePayment(id)).statusCode(), 422);
        } },
    { "reject: a blank reason is refused, a reason is kept",
        [](VpnListsSession &s) {
            const qint64 id = s.payments(QStringLiteral("pending")).at(0).at("id").get<qint64>();
            QCOMPARE(apiError(s.vpn.rejectPayment(id, QStringLiteral(" "))).statusCode(), 422);
            QVERIFY(!runTask(s.vpn.rejectPayment(id, QStringLiteral("Amount does not match")))
                         .isEmpty());
            QCOMPARE(rowWith(s.payments(QStringLiteral("failed")), "id", id)
                         .at("review_note")
                         .get<std::string>(),
                "Amount does not match");
        } },
    { "devices: remove without a reason, then allow again",
        [](VpnListsSession &s) {
            const qint64 id = s.devices(QStringLiteral("online")).at(0).at("id").get<qint64>();
            QVERIFY(!runTask(s.vpn.removeDevice(id, {})).isEmpty());
            QCOMPARE(rowWith(s.devices(QStringLiteral("removed")), "id", id)
                         .at("state")
                         .get<std::string>(),
                "removed");
            QCOMPARE(apiError(s.vpn.removeDevice(id, QStringLiteral("Again"))).statusCode(), 422);
            QVERIFY(!runTask(s.vpn.allowDevice(id)).isEmpty());
            QCOMPARE(apiError(s.vpn.allowDevice(id)).statusCode(), 422);
        } },
};

} // namespace admin_vpn_lists_contract

class AdminVpnListsContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<admin_vpn_lists_contract::VpnListsSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(admin_vpn_lists_contract::kRows); }
    void calls() { contract_rows::runRow(admin_vpn_lists_contract::kRows, *m_session); }

private:
    std::unique_ptr<admin_vpn_lists_contract::VpnListsSession> m_session;
};

ZELQA_TEST(AdminVpnListsContractTest);
#include "admin_vpn_lists_contract_test.moc"
