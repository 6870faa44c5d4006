// The VPN administration's lists, proofs and the device and payment actions against the demo
// platform server: a reply the server sends that the client cannot read, or a request the
// server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/vpn_customers_tab.h"
#include "features/admin/vpn/vpn_device_row.h"
#include "features/admin/vpn/vpn_payments_tab.h"
#include "support/run_task.h"
#include "support/test_registry.h"
#include "widgets/media/network_image.h"

#include <QTest>
#include <memory>

namespace admin_vpn_lists_contract {

struct VpnListsSession
{
    DemoPlatform platform;
    AdminVpnRepository &vpn = platform.container.read(adminVpnRepositoryProvider);

    /// Every row of the payments with `status`, over all pages.
    std::vector<VpnPayment> payments(const QString &status)
    {
        // Page and search come first here and the status last, while devices() below takes its
        // filter first; the empty braces stand for no search.
        return all([&](qint64 page) { return vpn.payments(page, {}, status); });
    }

    std::vector<VpnDevice> devices(const QString &filter)
    {
        return all([&](qint64 page) { return vpn.devices(filter, page, {}); });
    }

    // Joins the pages of a list into one vector. The decltype only works out the type of data and
    // sends no request; load must accept a page number and return a task whose reply has data,
    // currentPage and lastPage.
    template <typename Load> auto all(Load load) -> decltype(runTask(load(1)).data)
    {
        decltype(runTask(load(1)).data) rows;
        // Pages count from 1 and at least one is loaded, so an empty list costs one request and a
        // lastPage of 3 costs three. The end is judged by the currentPage in the reply, not by the
        // loop's own counter, so the server has to report the page it was asked for.
        for (qint64 page = 1;; ++page) {
            const auto loaded = runTask(load(page));
            rows.insert(rows.end(), loaded.data.begin(), loaded.data.end());
            if (loaded.currentPage >= loaded.lastPage) {
                return rows;
            }
        }
    }
};

using contract_rows::apiError;
using Row = contract_rows::Row<VpnListsSession>;

/// The first row that `holds`; `what` names it when there is none.
template <typename T, typename Holds>
T rowWhere(const std::vector<T> &rows, Holds holds, const char *what)
{
    for (const T &row : rows) {
        if (holds(row)) {
            return row;
        }
    }
    // Reads for example "no row with status suspended", so `what` should continue that sentence.
    throw std::runtime_error(std::string("no row with ") + what);
}

// Serves to find a payment or device again under another filter after a change; a row that did not
// move there throws and fails the test row.
template <typename T> T rowWithId(const std::vector<T> &rows, qint64 id)
{
    return rowWhere(
        rows, [id](const T &row) { return row.id.value == id; }, "that id");
}

// The order matters for pending payments: the chip row needs at least one, then approve and reject
// each use one up.
const Row kRows[] = {
    { "customers: small pages with a total, cards the list builds, a search",
        [](VpnListsSession &s) {
            const AdminList<VpnCustomer> first = runTask(s.vpn.customers(1, {}));
            QVERIFY(first.lastPage > 1); // "Load more" shows
            QVERIFY(first.total > qint64(first.data.size()));
            const std::vector<VpnCustomer> rows
                = s.all([&](qint64 page) { return s.vpn.customers(page, {}); });
            // The total must match the rows counted over all pages. A missing total becomes -1,
            // which no row count can equal.
            QCOMPARE(qint64(rows.size()), first.total.value_or(-1));
            for (const VpnCustomer &row : rows) {
                QVERIFY(!row.title().isEmpty());
                QVERIFY(!vpn_customer_row::notes(row).isEmpty());
            }
            // rowWhere throws when no customer is suspended, so the demo data needs one, and that
            // customer must still carry a subscription.
            QVERIFY(rowWhere(
                rows,
                [](const VpnCustomer &row) { return row.status.is(VpnCustomerStatus::Suspended); },
                "status suspended")
                        .subscription);
            // Capitals against a lower-case address check that the search ignores case; exactly
            // one customer may match.
            const AdminList<VpnCustomer> found
                = runTask(s.vpn.customers(1, QStringLiteral("CHEN")));
            QCOMPARE(found.total.value_or(-1), qint64(1));
            QCOMPARE(
                found.data.at(0).email.value_or(QString()), QStringLiteral("chen.li@example.com"));
        } },
    { "devices: each chip's key, cards the list builds",
        [](VpnListsSession &s) {
            const std::vector<VpnDevice> all = s.devices(QStringLiteral("all"));
            for (const VpnDevice &row : all) {
                QVERIFY(!vpn_device_row::nameOf(row).isEmpty());
                QVERIFY(!vpn_device_row::detailOf(row).isEmpty());
            }
            // The loop passes on an empty list; that an online device exists is proved further
            // down by rowWhere.
            for (const VpnDevice &row : s.devices(QStringLiteral("online"))) {
                QCOMPARE(row.state.text, QStringLiteral("online"));
            }
            QVERIFY(!s.devices(QStringLiteral("removed")).empty());
            for (const VpnDevice &row : s.devices(QStringLiteral("errors"))) {
                QVERIFY(row.lastError);
            }
            const VpnDevice online = rowWhere(
                all, [](const VpnDevice &row) { return row.state.is(VpnDeviceState::Online); },
                "state online");
            // The customer is tested first, since the second half dereferences it.
            QVERIFY(online.customer && online.customer->id.value);
            // An unknown filter key has to be refused, not answered with an unfiltered list.
            QCOMPARE(apiError(s.vpn.devices(QStringLiteral("odd"), 1, {})).statusCode(), 422);
        } },
    { "payments: each chip's key, cards the list builds",
        [](VpnListsSession &s) {
            for (const QString &status : { QStringLiteral("review"), QStringLiteral("pending"),
                     QStringLiteral("paid"), QStringLiteral("failed") }) {
                const std::vector<VpnPayment> rows = s.payments(status);
                // Each of the four statuses must have a payment, or the loop below would check
                // nothing; the message names the status that came back empty.
                QVERIFY2(!rows.empty(), qPrintable(status));
                for (const VpnPayment &row : rows) {
                    QVERIFY(!vpn_payment_row::titleOf(row).isEmpty());
                    QVERIFY(!vpn_payment_row::notesOf(row).at(0).isEmpty());
                }
            }
            const AdminList<VpnPayment> found
                = runTask(s.vpn.payments(1, QStringLiteral("baraka"), QStringLiteral("review")));
            QCOMPARE(found.total.value_or(-1), qint64(1));
        } },
    { "proof: a picture, a PDF, and none without has_proof",
        [](VpnListsSession &s) {
            const std::vector<VpnPayment> review = s.payments(QStringLiteral("review"));
            int pictures = 0;
            int others = 0;
            for (const VpnPayment &row : review) {
                const qint64 id = row.id.required();
                // The flag in the list and the proof request have to agree: without the flag the
                // server must answer 404, with it the bytes must load.
                if (!row.hasProof) {
                    QCOMPARE(apiError(s.vpn.proofBytes(id)).statusCode(), 404);
                    continue;
                }
                const QByteArray bytes = runTask(s.vpn.proofBytes(id));
                // Bytes that do not decode as an image give a null result and count under others,
                // which is where the PDF lands. The conditional picks the variable itself, so the
                // increment changes one of the two counters.
                ++(NetworkImageCache::decode(bytes).isNull() ? others : pictures);
            }
            QCOMPARE(pictures, 1);
            QCOMPARE(others, 1);
        } },
    { "approve: a pending payment once, then refused",
        [](VpnListsSession &s) {
            // Takes whichever pending payment is listed first, so the row does not depend on a
            // fixed id.
            const qint64 id = s.payments(QStringLiteral("pending")).at(0).id.required();
            QVERIFY(!runTask(s.vpn.approvePayment(id)).isEmpty());
            QCOMPARE(rowWithId(s.payments(QStringLiteral("paid")), id).status.text,
                QStringLiteral("paid"));
            QCOMPARE(apiError(s.vpn.approvePayment(id)).statusCode(), 422);
        } },
    { "reject: a blank reason is refused, a reason is kept",
        [](VpnListsSession &s) {
            const qint64 id = s.payments(QStringLiteral("pending")).at(0).id.required();
            // The refused request must leave the payment pending, because the next call rejects
            // the same id with a real reason.
            QCOMPARE(apiError(s.vpn.rejectPayment(id, QStringLiteral(" "))).statusCode(), 422);
            QVERIFY(!runTask(s.vpn.rejectPayment(id, QStringLiteral("Amount does not match")))
                         .isEmpty());
            QCOMPARE(
                rowWithId(s.payments(QStringLiteral("failed")), id).reviewNote.value_or(QString()),
                QStringLiteral("Amount does not match"));
        } },
    { "devices: remove without a reason, then allow again",
        [](VpnListsSession &s) {
            const qint64 id = s.devices(QStringLiteral("online")).at(0).id.required();
            QVERIFY(!runTask(s.vpn.removeDevice(id, {})).isEmpty());
            QCOMPARE(rowWithId(s.devices(QStringLiteral("removed")), id).state.text,
                QStringLiteral("removed"));
            // A reason is given this time, so the refusal comes from the device being removed
            // already and not from an empty reason.
            QCOMPARE(apiError(s.vpn.removeDevice(id, QStringLiteral("Again"))).statusCode(), 422);
            QVERIFY(!runTask(s.vpn.allowDevice(id)).isEmpty());
            // Allowing works only on a removed device, so the second call in a row is refused.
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

    // Turns each table entry into a Qt Test data row, so one that fails is reported by its name
    // and the others still run.
    void calls_data() { contract_rows::addRows(admin_vpn_lists_contract::kRows); }
    void calls() { contract_rows::runRow(admin_vpn_lists_contract::kRows, *m_session); }

private:
    std::unique_ptr<admin_vpn_lists_contract::VpnListsSession> m_session;
};

ZELQA_TEST(AdminVpnListsContractTest);
#include "admin_vpn_lists_contract_test.moc"
