// The admin repository against the demo platform server: a reply the server sends that the
// client cannot read, or a request the server does not answer, fails its row here.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_exception.h"
#include "data/admin/admin_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QImage>
#include <QTest>
#include <algorithm>
#include <memory>

namespace admin_contract {

/// The platform with an admin signed in; rows that change data pick what they change.
struct AdminSession
{
    // Declared before the repository reference, which is taken from this platform's container and
    // must not outlive it.
    DemoPlatform platform;
    AdminRepository &admin = platform.container.read(adminRepositoryProvider);

    /// A pending manual payment of the demo's member, or nothing when none is left.
    std::optional<AdminPayment> pendingPayment()
    {
        // Asks for pending payments each time it is called, so a payment that an earlier row
        // approved or rejected is no longer found. Payments without a proof are skipped, because
        // the payments row opens the first proof.
        const auto page = runTask(admin.payments(QStringLiteral("pending")));
        for (const AdminPayment &payment : page.data) {
            if (!payment.proofs.empty()) {
                return payment;
            }
        }
        return std::nullopt;
    }

    /// The first account without the admin flag.
    AdminUser member()
    {
        // The empty search text lists the accounts unfiltered. The match is returned as a copy,
        // since the list it was found in ends with this call.
        const std::vector<AdminUser> users = runTask(admin.users(QString()));
        const auto it = std::find_if(
            users.begin(), users.end(), [](const AdminUser &user) { return !user.isAdmin; });
        if (it == users.end()) {
            throw std::runtime_error("no member account");
        }
        return *it;
    }
};

using contract_rows::apiError;

using Row = contract_rows::Row<AdminSession>;

// These rows mostly change the demo's own orders, payments and accounts, so the data is used up as
// the table runs. The payment rows need two pending payments with proofs between them, and the
// order rows need pending orders. Mind this when adding a row that approves or rejects something.
const Row kRows[] = {
    { "orders, pages and filters",
        [](AdminSession &s) {
            const AdminList<AdminOrder> first = runTask(s.admin.orders({}, {}, {}, QString()));
            QVERIFY(!first.data.empty());
            QCOMPARE(first.currentPage, 1);
            // The total covers the orders on all pages, so it cannot be smaller than the first
            // page. It is optional in the reply and must be checked before it is read.
            QVERIFY(first.total && *first.total >= qint64(first.data.size()));
            if (first.hasMore()) {
                const auto second = runTask(s.admin.orders({}, {}, {}, QString(), 2));
                QCOMPARE(second.currentPage, 2);
                // The page number alone could be echoed back by a server that ignores it.
                // Comparing the first ids shows that the second page really holds other orders.
                QVERIFY(second.data.front().id != first.data.front().id);
            }
            const auto tools = runTask(s.admin.orders({}, QStringLiteral("tool"), {}, QString()));
            QVERIFY(!tools.data.empty());
            for (const AdminOrder &order : tools.data) {
                QCOMPARE(order.kind, std::optional(QStringLiteral("tool")));
            }
            const QString number = first.data.front().orderNumber;
            // The search is done with an order number taken from the first page. Exactly one hit
            // is expected, so the number must be unique and must not be part of another one.
            const auto found = runTask(s.admin.orders({}, {}, {}, number));
            QCOMPARE(found.data.size(), 1u);
            QVERIFY(found.data.front().email);
        } },
    { "renewals and the type filter",
        [](AdminSession &s) {
            // The demo data must hold exactly one renewal. The row follows it to the order it
            // renews, so both ends of the link are checked.
            const auto renewals
                = runTask(s.admin.orders({}, {}, QStringLiteral("renewal"), QString()));
            QCOMPARE(renewals.data.size(), 1u);
            const AdminOrder renewal = renewals.data.front();
            QVERIFY(renewal.isRenewal);
            QVERIFY(renewal.renewsOrderNumber);
            // The renewal names the older order by number, not by id, so the order is looked up by
            // search. It must be marked as renewed, and its display status must say so as well,
            // with its own label.
            const auto renewed = runTask(s.admin.orders({}, {}, {}, *renewal.renewsOrderNumber));
            QCOMPARE(renewed.data.size(), 1u);
            QVERIFY(renewed.data.front().wasRenewed);
            QCOMPARE(renewed.data.front().displayStatus, std::optional(QStringLiteral("renewed")));
            QCOMPARE(
                renewed.data.front().displayStatusLabel, std::optional(QStringLiteral("Renewed")));
            // The opposite filter must list orders and leave the renewal out. Checking that the
            // list is not empty keeps the loop from passing with nothing to look at.
            const auto fresh = runTask(s.admin.orders({}, {}, QStringLiteral("new"), QString()));
            QVERIFY(!fresh.data.empty());
            for (const AdminOrder &order : fresh.data) {
                QVERIFY(!order.isRenewal);
            }
        } },
    { "order, instructions and receipt",
        [](AdminSession &s) {
            const auto pending
                = runTask(s.admin.orders(QStringLiteral("pending"), {}, {}, QString()));
            const qint64 id = pending.data.front().id;
            runTask(s.admin.updateOrder(id, QStringLiteral("Pay to 555 000.")));
            QCOMPARE(runTask(s.admin.order(id)).paymentInstructions,
                std::optional(QStringLiteral("Pay to 555 000.")));
            // Sending an empty text removes the instructions, and they must read back as absent,
            // not as an empty string. Callers can then test for them with the optional alone.
            runTask(s.admin.updateOrder(id, QString()));
            QVERIFY(!runTask(s.admin.order(id)).paymentInstructions);
            // A pending order has no receipt and the request is refused with 422. A confirmed
            // order is therefore looked up next to see the address of a real receipt.
            QCOMPARE(apiError(s.admin.orderReceiptUrl(id)).statusCode(), 422);
            const auto done
                = runTask(s.admin.orders(QStringLiteral("confirmed"), {}, {}, QString()));
            QVERIFY(runTask(s.admin.orderReceiptUrl(done.data.front().id)).startsWith("http"));
        } },
    { "rejectOrder and deleteOrder",
        [](AdminSession &s) {
            const auto pending
                = runTask(s.admin.orders(QStringLiteral("pending"), {}, {}, QString()));
            // This takes the last pending order, whereas the row above edits the first. With more
            // than one pending, the two rows work on different orders. The order is gone after
            // this row.
            const qint64 rejected = pending.data.back().id;
            runTask(s.admin.rejectOrder(rejected, QStringLiteral("Not paid in time")));
            const AdminOrder order = runTask(s.admin.order(rejected));
            QCOMPARE(order.status.text, QStringLiteral("rejected"));
            QCOMPARE(order.rejectionReason, std::optional(QStringLiteral("Not paid in time")));
            // The order is rejected, read and then deleted, as it can no longer be read once
            // deleted. Both steps take a text, but just the one given for the rejection is checked
            // on the order.
            runTask(s.admin.deleteOrder(rejected, QStringLiteral("Duplicate")));
            QCOMPARE(apiError(s.admin.order(rejected)).statusCode(), 404);
        } },
    { "payments, proof and approval",
        [](AdminSession &s) {
            const auto all = runTask(s.admin.payments(std::nullopt));
            // All payments must fit on one page. The pendingPayment helper reads a single page, so
            // this also shows that it misses none.
            QVERIFY(!all.data.empty() && !all.hasMore());
            const std::optional<AdminPayment> pending = s.pendingPayment();
            QVERIFY(pending);
            QVERIFY(pending->orderNumber && pending->email);
            // The proof is fetched by its path and decoded. A null image would mean that the bytes
            // are no picture, for example an error page sent in its place.
            const QByteArray bytes = runTask(s.admin.proofBytes(pending->proofs.front().path));
            QVERIFY(!QImage::fromData(bytes).isNull());
            runTask(s.admin.approvePayment(pending->id));
            QCOMPARE(runTask(s.admin.payment(pending->id)).status, QStringLiteral("approved"));
            // Approving the same payment again must fail, since it is no longer pending. This
            // keeps a double click from counting a payment twice.
            QCOMPARE(apiError(s.admin.approvePayment(pending->id)).statusCode(), 422);
        } },
    { "rejectPayment",
        [](AdminSession &s) {
            // Looks for a pending payment again rather than sharing one with the row above,
            // because an approved payment can no longer be rejected.
            const std::optional<AdminPayment> pending = s.pendingPayment();
            QVERIFY(pending);
            runTask(s.admin.rejectPayment(pending->id, QStringLiteral("Blurred photo")));
            const AdminPayment after = runTask(s.admin.payment(pending->id));
            QCOMPARE(after.status, QStringLiteral("rejected"));
            QCOMPARE(after.adminNote, std::optional(QStringLiteral("Blurred photo")));
            QCOMPARE(apiError(s.admin.rejectPayment(pending->id, std::nullopt)).statusCode(), 422);
        } },
    { "reports",
        [](AdminSession &s) {
            const AdminReports report = runTask(s.admin.reports(12));
            // The reply repeats the number of months asked for and must hold one revenue entry for
            // each, so 12 months give 12 entries. A month without sales may not be left out.
            QCOMPARE(report.months, 12);
            QCOMPARE(report.revenue.size(), 12u);
            QVERIFY(!report.metrics.empty() && !report.products.empty());
            QVERIFY(!report.subscriptions.isEmpty() && !report.accounts.isEmpty());
            // The number of months is not free: 12 is accepted and 5 is refused.
            QCOMPARE(apiError(s.admin.reports(5)).statusCode(), 422);
        } },
    { "users, user and status",
        [](AdminSession &s) {
            const AdminUser member = s.member();
            // Searches with the first four characters of the member's e-mail. Other accounts may
            // match as well, so the member just has to be among the hits.
            const auto found = runTask(s.admin.users(member.email.left(4)));
            QVERIFY(std::any_of(
                found.begin(), found.end(), [&](const AdminUser &u) { return u.id == member.id; }));
            const AdminUser detail = runTask(s.admin.user(member.id));
            QCOMPARE(detail.email, member.email);
            // The detail may carry fewer orders than the account has, but not more than its count
            // says.
            QVERIFY(qint64(detail.orders.size()) <= detail.ordersCount);
            // The new status is the opposite of the present one, so the request is a real change
            // whichever state the demo starts in. An active member is sent "suspended" and has to
            // read back as suspended, and stays so for the rest of the session.
            const QString next
                = member.isSuspended() ? QStringLiteral("active") : QStringLiteral("suspended");
            runTask(s.admin.setUserStatus(member.id, next));
            QCOMPARE(runTask(s.admin.user(member.id)).status, next);
            const auto users = runTask(s.admin.users(QString()));
            const auto admin = std::find_if(
                users.begin(), users.end(), [](const AdminUser &u) { return u.isAdmin; });
            QVERIFY(admin != users.end());
            // Suspending an admin must be refused. The account is found by its flag, so the check
            // does not depend on a fixed id.
            QCOMPARE(apiError(s.admin.setUserStatus(admin->id, QStringLiteral("suspended")))
                         .statusCode(),
                422);
        } },
};

} // namespace admin_contract

using namespace admin_contract;

// Runs the table above on one signed-in session. The session is a pointer so that it can be built
// in initTestCase, where a failure is reported as a test result, and not in the constructor of the
// test object.
class AdminContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<AdminSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    // Ends the platform together with the changes the rows made, so the next session starts from
    // its own data.
    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(kRows); }
    void calls() { contract_rows::runRow(kRows, *m_session); }

private:
    std::unique_ptr<AdminSession> m_session;
};

ZELQA_TEST(AdminContractTest);
#include "admin_contract_test.moc"
