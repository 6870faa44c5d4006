/*
 * Checks what the admin repository puts on the wire, using fake servers that record each request.
 * One table runs a named call per row and compares the method, path, query and body of the single
 * request it makes. A separate test shows that payments count as one page whatever the reply's
 * meta says. The last table covers proof pictures: which addresses are fetched, from which server,
 * and whether the sign-in token goes along.
 */
#include "core/api_exception.h"
#include "data/admin/admin_repository.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>

namespace admin_requests_test {

using Call = std::function<QCoro::Task<>(AdminRepository &)>;

// Turns a task with a result into one without, so that all calls fit the type `Call`. The task is
// taken by value and so lives in this coroutine's frame until it has finished; an exception from
// it passes through to the awaiting code.
template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Every call a row names, with the arguments its name says.
const std::map<QString, Call> &calls()
{
    using R = AdminRepository;
    // Copied into the lambdas that need it, as the static map outlives this local variable.
    const std::nullopt_t none = std::nullopt;
    // The lambdas are ordinary functions that hand on a task, not coroutines themselves. The
    // repository they are given must stay alive until that task has finished.
    static const std::map<QString, Call> all {
        { "orders", [none](R &r) { return dropResult(r.orders(none, none, none, QString())); } },
        { "orders filtered",
            [](R &r) {
                return dropResult(r.orders(QStringLiteral("paid"), QStringLiteral("vpn"),
                    QStringLiteral("renewal"), QStringLiteral("ORD 7"), 3));
            } },
        { "orders spaces",
            [none](
                R &r) { return dropResult(r.orders(none, none, none, QStringLiteral("   "))); } },
        { "order", [](R &r) { return dropResult(r.order(7)); } },
        { "receipt", [](R &r) { return dropResult(r.orderReceiptUrl(7)); } },
        { "instructions", [](R &r) { return r.updateOrder(7, QStringLiteral("Pay to 555")); } },
        { "instructions cleared", [](R &r) { return r.updateOrder(7, QString()); } },
        { "instructions absent", [none](R &r) { return r.updateOrder(7, none); } },
        { "reject order", [](R &r) { return r.rejectOrder(7, QStringLiteral("Unpaid")); } },
        { "delete order", [](R &r) { return r.deleteOrder(7, QStringLiteral("Duplicate")); } },
        { "payments", [none](R &r) { return dropResult(r.payments(none)); } },
        { "payments pending",
            [](R &r) { return dropResult(r.payments(QStringLiteral("pending"))); } },
        { "payment", [](R &r) { return dropResult(r.payment(3)); } },
        { "approve", [](R &r) { return r.approvePayment(3); } },
        { "reject payment", [](R &r) { return r.rejectPayment(3, QStringLiteral("Blurred")); } },
        { "reject payment empty", [](R &r) { return r.rejectPayment(3, QString()); } },
        { "reject payment none", [none](R &r) { return r.rejectPayment(3, none); } },
        { "reports", [](R &r) { return dropResult(r.reports(12)); } },
        { "users", [](R &r) { return dropResult(r.users(QString())); } },
        { "users search", [](R &r) { return dropResult(r.users(QStringLiteral("ami"))); } },
        { "user", [](R &r) { return dropResult(r.user(9)); } },
        { "suspend", [](R &r) { return r.setUserStatus(9, QStringLiteral("suspended")); } },
    };
    return all;
}

// A reply every call accepts: lists, a record, a receipt address and a report at once.
FakeReply anyReply(const RecordedRequest &request)
{
    // The paths are compared whole, so "/admin/orders" gets an empty list, while "/admin/orders/7"
    // and every action below it get a record with an id.
    const bool list = request.path == QLatin1String("/admin/orders")
        || request.path == QLatin1String("/admin/payments")
        || request.path == QLatin1String("/admin/users");
    return FakeReply::json({ { "data", list ? Json::array() : Json { { "id", 1 } } },
        { "url", "https://example.org/r" } });
}

// Joins the parameters in the order they are stored, without encoding them, so a row can check
// both their order and a plain value such as "search=ORD 7".
QString query(const RecordedRequest &request)
{
    QStringList pairs;
    for (const auto &[key, value] : request.query) {
        pairs << key + u'=' + value;
    }
    return pairs.join(u'&');
}

} // namespace admin_requests_test

using namespace admin_requests_test;

class AdminRequestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachCallIsOneRequest_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body"); // empty: none at all

        // Filters that are unset, and an empty search, are left out altogether; the page is sent
        // even when it is the default of 1.
        QTest::newRow("orders: only the page") << "orders"
                                               << "GET"
                                               << "/admin/orders"
                                               << "page=1"
                                               << "";
        QTest::newRow("orders: every filter in order")
            << "orders filtered"
            << "GET"
            << "/admin/orders"
            << "status=paid&kind=vpn&type=renewal&search=ORD 7&page=3"
            << "";
        // The search text is not trimmed: three spaces are sent as they are, while an empty string
        // sends no search parameter.
        QTest::newRow("orders: spaces are a search") << "orders spaces"
                                                     << "GET"
                                                     << "/admin/orders"
                                                     << "search=   &page=1"
                                                     << "";
        QTest::newRow("order") << "order"
                               << "GET"
                               << "/admin/orders/7"
                               << ""
                               << "";
        QTest::newRow("receipt") << "receipt"
                                 << "GET"
                                 << "/admin/orders/7/receipt-url"
                                 << ""
                                 << "";
        QTest::newRow("instructions") << "instructions"
                                      << "PUT"
                                      << "/admin/orders/7"
                                      << ""
                                      << R"({"payment_instructions":"Pay to 555"})";
        // Clearing the instructions sends an empty string and leaving them absent sends null, as
        // the next row shows. The key is in the body in both cases.
        QTest::newRow("instructions cleared") << "instructions cleared"
                                              << "PUT"
                                              << "/admin/orders/7"
                                              << ""
                                              << R"({"payment_instructions":""})";
        QTest::newRow("instructions absent") << "instructions absent"
                                             << "PUT"
                                             << "/admin/orders/7"
                                             << ""
                                             << R"({"payment_instructions":null})";
        QTest::newRow("reject order") << "reject order"
                                      << "POST"
                                      << "/admin/orders/7/reject"
                                      << ""
                                      << R"({"reason":"Unpaid"})";
        // This DELETE carries a JSON body, and the reason is not put in the query.
        QTest::newRow("delete order: reason in the body") << "delete order"
                                                          << "DELETE"
                                                          << "/admin/orders/7"
                                                          << ""
                                                          << R"({"reason":"Duplicate"})";
        // Unlike orders, payments send no page parameter.
        QTest::newRow("payments: no filter, no query") << "payments"
                                                       << "GET"
                                                       << "/admin/payments"
                                                       << ""
                                                       << "";
        QTest::newRow("payments pending") << "payments pending"
                                          << "GET"
                                          << "/admin/payments"
                                          << "status=pending"
                                          << "";
        QTest::newRow("payment") << "payment"
                                 << "GET"
                                 << "/admin/payments/3"
                                 << ""
                                 << "";
        // The body is empty here, not "{}", which is what a rejection without a reason sends.
        QTest::newRow("approve: no body") << "approve"
                                          << "POST"
                                          << "/admin/payments/3/approve"
                                          << ""
                                          << "";
        QTest::newRow("reject payment") << "reject payment"
                                        << "POST"
                                        << "/admin/payments/3/reject"
                                        << ""
                                        << R"({"reason":"Blurred"})";
        // An empty reason and no reason give the same body, "{}". This differs from the payment
        // instructions above, where empty and absent are told apart.
        QTest::newRow("reject payment: empty reason") << "reject payment empty"
                                                      << "POST"
                                                      << "/admin/payments/3/reject"
                                                      << ""
                                                      << "{}";
        QTest::newRow("reject payment: no reason") << "reject payment none"
                                                   << "POST"
                                                   << "/admin/payments/3/reject"
                                                   << ""
                                                   << "{}";
        QTest::newRow("reports") << "reports"
                                 << "GET"
                                 << "/admin/reports"
                                 << "months=12"
                                 << "";
        // As with orders, an empty search is left out, but no page is sent here.
        QTest::newRow("users: empty search sends none") << "users"
                                                        << "GET"
                                                        << "/admin/users"
                                                        << ""
                                                        << "";
        QTest::newRow("users search") << "users search"
                                      << "GET"
                                      << "/admin/users"
                                      << "search=ami"
                                      << "";
        QTest::newRow("user") << "user"
                              << "GET"
                              << "/admin/users/9"
                              << ""
                              << "";
        QTest::newRow("suspend") << "suspend"
                                 << "POST"
                                 << "/admin/users/9/status"
                                 << ""
                                 << R"({"status":"suspended"})";
    }

    void eachCallIsOneRequest()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);

        TestApi api;
        // One handler takes every method and every path below "/admin/", so a wrong path or method
        // still gets a reply and shows up in the comparisons below.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/admin/"), &anyReply);
        AdminRepository repository(api.client);
        // `at` throws for a name missing from the map, so a misspelt row fails instead of running
        // nothing.
        runTask(calls().at(call)(repository));
        // Checked before the last request is read, so a call that sent an extra request cannot
        // hide it.
        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest sent = api.server.lastRequest();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, path);
        // The qualified name is needed because the local variable `query` hides the function.
        QCOMPARE(admin_requests_test::query(sent), query);
        // Compared as exact text, so spacing in the JSON counts as well.
        QCOMPARE(QString::fromUtf8(sent.body), body);
    }

    // The reply claims page 1 of 4, yet the result has no further page and no total: meta is not
    // used for payments.
    void paymentsAreOnePageWhateverMetaSays()
    {
        TestApi api;
        api.server.on(QStringLiteral("GET"), QStringLiteral("/admin/payments"),
            FakeReply::json({ { "data", { { { "id", 1 } } } },
                { "meta", { { "current_page", 1 }, { "last_page", 4 } } } }));
        AdminRepository repository(api.client);
        const AdminList<AdminPayment> page = runTask(repository.payments(std::nullopt));
        QCOMPARE(page.data.size(), 1u);
        QVERIFY(!page.hasMore());
        QVERIFY(!page.total);
    }

    void proofBytesGoOnlyWhereTheyMay_data()
    {
        QTest::addColumn<QString>("path"); // "@" stands for the API's origin, "~" for another
        QTest::addColumn<bool>("fetched");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QString>("asked"); // the path the server saw; "" to leave unchecked

        // In this table `withToken` also tells which server must be asked: true means the API's
        // own, false on a fetched row means the other one.
        QTest::newRow("a path on the API")
            << "/admin/payments/3/proofs/1" << true << true << "/admin/payments/3/proofs/1";
        // A relative path gets the missing slash and then goes to the API like the row above.
        QTest::newRow("no leading slash")
            << "admin/payments/3/proofs/1" << true << true << "/admin/payments/3/proofs/1";
        // The recorded path does not contain the query, so "?v=2" is not part of the comparison.
        QTest::newRow("with a query") << "/proofs/1.png?v=2" << true << true << "/proofs/1.png";
        // By the usual rules for URLs, two leading slashes name another host. Here the whole text
        // is kept as a path on the API, so the token is not sent to that host.
        QTest::newRow("two slashes stay on the API")
            << "//elsewhere.example/p.png" << true << true << "//elsewhere.example/p.png";
        // What becomes of ".." is left open by the empty last column; the row only requires that
        // the request goes to the API's server.
        QTest::newRow("a step up stays on the API's origin")
            << "/admin/../user" << true << true << "";
        // The server records paths without the leading "/api", so "/api/admin/proofs/1" is seen as
        // "/admin/proofs/1".
        QTest::newRow("the API's own address")
            << "@/api/admin/proofs/1" << true << true << "/admin/proofs/1";
        // A full address on another origin is fetched, but without the token.
        QTest::newRow("another site") << "~/proofs/1.png" << true << false << "/proofs/1.png";
        QTest::newRow("another scheme") << "file:///etc/passwd" << false << false << "";
        // The scheme is one that could be fetched, but with a single slash the address has no
        // host, so it is refused.
        QTest::newRow("a scheme without a host") << "http:/proofs/1" << false << false << "";
        QTest::newRow("empty") << "" << false << false << "";
    }

    void proofBytesGoOnlyWhereTheyMay()
    {
        QFETCH(QString, path);
        QFETCH(bool, fetched);
        QFETCH(bool, withToken);
        QFETCH(QString, asked);

        TestApi api;
        // A second server with its own origin, so a request that goes to another site can be seen
        // and counted.
        FakeServer elsewhere;
        const FakeReply picture = FakeReply::raw("PNG", "image/png");
        // Both servers answer any GET with the same picture. The bytes therefore do not tell who
        // was asked, and the request counts have to.
        api.server.onPrefix(QStringLiteral("GET"), QStringLiteral("/"),
            [picture](const RecordedRequest &) { return picture; });
        elsewhere.onPrefix(QStringLiteral("GET"), QStringLiteral("/"),
            [picture](const RecordedRequest &) { return picture; });
        // There must be a token before the fetch; without one, a missing header would prove
        // nothing.
        api.signIn(QStringLiteral("t0k3n"));
        // `QFETCH` made a local copy, so it can be changed in place. The origins are known only
        // now that the servers exist, which is why the rows use placeholders.
        path.replace(QLatin1String("@"), api.server.origin())
            .replace(QLatin1String("~"), elsewhere.origin());
        AdminRepository repository(api.client);
        if (!fetched) {
            // A refused address must throw, and the count below shows that it did so before any
            // request went out to either server.
            QVERIFY_THROWS_EXCEPTION(ApiException, runTask(repository.proofBytes(path)));
            QCOMPARE(api.server.requestCount() + elsewhere.requestCount(), 0);
            return;
        }
        QCOMPARE(runTask(repository.proofBytes(path)), QByteArray("PNG"));
        // Anything but an absolute address goes to the API's own server.
        QCOMPARE(api.server.requestCount(), withToken ? 1 : 0);
        // With the two lists joined, a total of one together with the API's count above settles
        // the other server's count too: 0 when the token is expected, 1 when it is not.
        const QList<RecordedRequest> sent = api.server.requests() + elsewhere.requests();
        QCOMPARE(sent.size(), 1);
        // Checks both directions: the header is there for the API and missing for the other site.
        QCOMPARE(sent.first().hasHeader(QStringLiteral("Authorization")), withToken);
        if (!asked.isEmpty()) {
            QCOMPARE(sent.first().path, asked);
        }
    }
};

ZELQA_TEST(AdminRequestsTest);
#include "admin_requests_test.moc"
