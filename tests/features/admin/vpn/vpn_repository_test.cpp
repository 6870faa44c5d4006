/*
 * Runs the admin VPN repository against a fake HTTP server and compares the requests it sends, and
 * the values it makes of the replies, with written-out expectations. One table of calls holds an
 * action together with the method and path it is served under; the request and reply tests name an
 * entry in it, and the index found for that name travels as row data. The query and body tests
 * then send the call and look at the recorded request, while the reply test looks at the text an
 * action returns. The page and status tests use no server and feed JSON straight to the parsers.
 * Apart from the constant call table the tests share no state, since a server lives only for one
 * call or one test.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "data/admin/admin_vpn_repository.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>
#include <nlohmann/json.hpp>

namespace vpn_repository_test {

/// A read, run to its end.
using Read = std::function<void(AdminVpnRepository &)>;
using Act = std::function<QCoro::Task<QString>(AdminVpnRepository &)>;

// One repository call with the route it is served under. Exactly one of `read` and `act` is set,
// and an entry leaves the other as `{}`; sent() tests `read` to know which one to run. Entries are
// filled by position, so the field order here must match the table.
struct Call
{
    // The key that indexOf() looks up and also the label of the test row, so it has to be unique:
    // a second entry with the same name would never be found.
    const char *name;
    Read read;
    // Gives back the task without running it, so that the caller can choose to keep the text it
    // yields, as replies() does, or drop it, as sent() does.
    Act act;
    QString method;
    // The path alone, without a query: "customers, page 2 with a search" is served under the same
    // path as the plain list, and queries() checks the rest.
    QString path;
};

/// What each call sends; the tables below pick by index.
const QList<Call> &calls()
{
    // Built once, on first use, and constant afterwards, so references into it stay good for the
    // whole run. Entries may be added or moved freely, because the tests find their index by name
    // at run time.
    static const QList<Call> all = {
        { "customers, no search", [](auto &r) { runTask(r.customers(1, QString())); }, {}, "GET",
            "/admin/vpn/customers" },
        { "customers, page 2 with a search",
            [](auto &r) { runTask(r.customers(2, QStringLiteral("a+b@x.com"))); }, {}, "GET",
            "/admin/vpn/customers" },
        { "devices, online", [](auto &r) { runTask(r.devices(QStringLiteral("online"), 1, {})); },
            {}, "GET", "/admin/vpn/devices" },
        { "devices, searched", [](auto &r) { runTask(r.devices(QString(), 3, "pixel")); }, {},
            "GET", "/admin/vpn/devices" },
        { "payments, empty status", [](auto &r) { runTask(r.payments(1, QString(), QString())); },
            {}, "GET", "/admin/vpn/payments" },
        { "payments, searched", [](auto &r) { runTask(r.payments(2, "amina", "pending")); }, {},
            "GET", "/admin/vpn/payments" },
        { "retry", {}, [](auto &r) { return r.retryOrder(7); }, "POST",
            "/admin/vpn/orders/7/retry" },
        { "grant with a note", {}, [](auto &r) { return r.grantPlan(5, "yearly", "gift"); }, "POST",
            "/admin/vpn/customers/5/grant" },
        { "grant, empty note", {}, [](auto &r) { return r.grantPlan(5, "yearly", QString()); },
            "POST", "/admin/vpn/customers/5/grant" },
        { "status, no reason", {},
            [](auto &r) { return r.setCustomerStatus(5, "active", std::nullopt); }, "POST",
            "/admin/vpn/customers/5/status" },
        { "status, empty reason", {},
            [](auto &r) { return r.setCustomerStatus(5, "suspended", QString()); }, "POST",
            "/admin/vpn/customers/5/status" },
        { "status with a reason", {},
            [](auto &r) { return r.setCustomerStatus(5, "suspended", "abuse"); }, "POST",
            "/admin/vpn/customers/5/status" },
        { "suspend, empty reason", {}, [](auto &r) { return r.suspend(9, QString()); }, "POST",
            "/admin/vpn/subscriptions/9/suspend" },
        { "suspend with a reason", {}, [](auto &r) { return r.suspend(9, "unpaid"); }, "POST",
            "/admin/vpn/subscriptions/9/suspend" },
        { "restore", {}, [](auto &r) { return r.restore(9); }, "POST",
            "/admin/vpn/subscriptions/9/restore" },
        { "extend", {}, [](auto &r) { return r.extend(9, 30); }, "POST",
            "/admin/vpn/subscriptions/9/extend" },
        { "remove device, empty reason", {}, [](auto &r) { return r.removeDevice(3, {}); }, "POST",
            "/admin/vpn/devices/3/remove" },
        { "allow device", {}, [](auto &r) { return r.allowDevice(3); }, "POST",
            "/admin/vpn/devices/3/allow" },
        { "approve", {}, [](auto &r) { return r.approvePayment(11); }, "POST",
            "/admin/vpn/payments/11/approve" },
        { "reject, empty reason", {}, [](auto &r) { return r.rejectPayment(11, QString()); },
            "POST", "/admin/vpn/payments/11/reject" },
        { "sync plans", {}, [](auto &r) { return r.syncPlans(); }, "POST",
            "/admin/vpn/plans/sync" },
        { "update plan", {},
            [](auto &r) {
                // Filled by position: name, days, devices, then the prices in USD, CNY and TZS,
                // then the active flag. The 30 days are an integer and the 30.0 CNY a real, which
                // the expected body shows as `30` and `30.0`.
                return r.updatePlan(
                    2, VpnPlanBody { QStringLiteral("Monthly"), 30, 3, 4.5, 30.0, 11000.0, true });
            },
            "PUT", "/admin/vpn/plans/2" },
    };
    return all;
}

// Turns a name into its position in calls() by a linear search for an exact, case-sensitive match.
int indexOf(const char *name)
{
    for (int i = 0; i < calls().size(); ++i) {
        if (qstrcmp(calls()[i].name, name) == 0) {
            return i;
        }
    }
    // A misspelt name ends the whole run here instead of letting a row test some other call.
    // qFatal() does not return, which is why no value follows it.
    qFatal("no call %s", name);
}

/// Sends call `index` to a server answering `reply`, and gives what it received.
RecordedRequest sent(int index, const FakeReply &reply = FakeReply::json(Json::object()))
{
    const Call &call = calls()[index];
    TestApi api;
    // The route has to be in place before the call runs, as the reply is needed while runTask()
    // waits for it.
    api.server.on(call.method, call.path, reply);
    // Declared after `api`, so it is destroyed first and never outlives the client it was given.
    AdminVpnRepository repository(api.client);
    if (call.read) {
        call.read(repository);
    } else {
        // The text an action yields is dropped here; only the request matters to the callers.
        runTask(call.act(repository));
    }
    // Returned by value, so the record outlives the server, which is destroyed on leaving this
    // function.
    return api.server.lastRequest();
}

// Puts a parsed page into one line, so that a table row can state the row count, the page numbers,
// the total and even a failure as a single string. Two rows without any meta give "2 rows, page 1
// of 1, total 2".
QString summary(const Json &reply)
{
    try {
        const AdminList<VpnDevice> page = vpnPageOf<VpnDevice>(reply);
        return QStringLiteral("%1 rows, page %2 of %3, total %4")
            .arg(page.data.size())
            .arg(page.currentPage)
            .arg(page.lastPage)
            .arg(page.total.value_or(-1));
    } catch (const JsonParseError &) {
        return QStringLiteral("fails");
    }
}

} // namespace vpn_repository_test

using namespace vpn_repository_test;

// Qt Test runs a slot once for each row that the slot of the same name ending in `_data` has
// added, and QFETCH finds a column by its name and exact type. A renamed or retyped column
// therefore has to change in both slots.
class VpnRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queries_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("raw");
        // The row's label is also the name of the call, so the two cannot drift apart.
        const auto row = [](const char *name, const char *raw) {
            QTest::newRow(name) << indexOf(name) << QString::fromLatin1(raw);
        };
        row("customers, no search", "page=1");
        row("customers, page 2 with a search", "q=a%2Bb%40x.com&page=2");
        row("devices, online", "filter=online&page=1");
        // An empty filter is still sent, as `filter=`, while an empty search is left out
        // altogether, as the "devices, online" row shows. The same holds for `status=` and `q` in
        // the payments rows.
        row("devices, searched", "filter=&q=pixel&page=3");
        row("payments, empty status", "status=&page=1");
        // The search comes before the status in the arguments of payments(), but after it in the
        // query.
        row("payments, searched", "status=pending&q=amina&page=2");
    }

    void queries()
    {
        QFETCH(int, call);
        QFETCH(QString, raw);
        // The reply holds an empty `data` list, so the read has a page to parse and can run to its
        // end.
        const RecordedRequest request = sent(call, FakeReply::json({ { "data", Json::array() } }));
        // Compares the query as it was sent, so the order of the parameters and their escaping
        // count too.
        QCOMPARE(request.rawQuery, raw);
        // Only the row with the escaped plus gets here: decoding on the server's side must give
        // back the very text that was searched for.
        if (raw.contains(QLatin1String("%2B"))) {
            QCOMPARE(request.queryValue(QStringLiteral("q")), QStringLiteral("a+b@x.com"));
        }
    }

    void bodies_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("body");
        const auto row = [](const char *name, const char *body) {
            QTest::newRow(name) << indexOf(name) << QString::fromUtf8(body);
        };
        // An action without parameters still sends an empty JSON object, not an empty body.
        row("retry", "{}");
        row("grant with a note", R"({"plan_code":"yearly","note":"gift"})");
        row("grant, empty note", R"({"plan_code":"yearly"})");
        row("status, no reason", R"({"status":"active"})");
        // An empty reason is left out just like a missing one, so this body has the same shape as
        // the one above it.
        row("status, empty reason", R"({"status":"suspended"})");
        row("status with a reason", R"({"status":"suspended","reason":"abuse"})");
        row("suspend, empty reason", "{}");
        row("suspend with a reason", R"({"reason":"unpaid"})");
        row("restore", "{}");
        row("extend", R"({"days":30})");
        row("remove device, empty reason", "{}");
        row("allow device", "{}");
        row("approve", "{}");
        // Rejecting differs from suspending and removing: the reason is sent even when it is
        // empty.
        row("reject, empty reason", R"({"reason":""})");
        row("sync plans", "{}");
        // The two raw strings join into one without a gap. The keys stand in the order they are
        // sent in, which is not alphabetical.
        row("update plan",
            R"({"name":"Monthly","days":30,"max_devices":3,"price_usd":4.5,)"
            R"("price_cny":30.0,"price_tzs":11000.0,"is_active":true})");
    }

    void bodies()
    {
        QFETCH(int, call);
        QFETCH(QString, body);
        const RecordedRequest request = sent(call);
        QCOMPARE(request.method, calls()[call].method);
        // Compared as text and not as parsed JSON, so key order, spacing and the form of numbers
        // must match to the letter.
        QCOMPARE(QString::fromUtf8(request.body), body);
    }

    void replies_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("shown");
        // Two calls are enough, since they differ in the words used when the reply has no usable
        // message: "Done." for the retry and "Saved." for the plan.
        const int retry = indexOf("retry");
        const int update = indexOf("update plan");
        QTest::newRow("message") << retry << FakeReply::json({ { "message", "Active now." } })
                                 << "Active now.";
        QTest::newRow("a list") << retry << FakeReply::json(Json::array()) << "Done.";
        QTest::newRow("bare text") << retry << FakeReply::text(QStringLiteral("ok")) << "Done.";
        QTest::newRow("null message")
            << retry << FakeReply::json({ { "message", nullptr } }) << "Done.";
        // The server took the action: its odd words do not make it a failure.
        QTest::newRow("a number as message")
            << retry << FakeReply::json({ { "message", 5 } }) << "Done.";
        QTest::newRow("plan, no message") << update << FakeReply::json(Json::object()) << "Saved.";
        QTest::newRow("plan, message")
            << update << FakeReply::json({ { "message", "Kept." } }) << "Kept.";
    }

    void replies()
    {
        QFETCH(int, call);
        QFETCH(FakeReply, reply);
        QFETCH(QString, shown);
        // Only entries with `act` set may be named in the table, because `act` is called below
        // without a check.
        const Call &sentCall = calls()[call];
        // The steps of sent() are repeated here because this test needs the returned text, which
        // sent() drops.
        TestApi api;
        api.server.on(sentCall.method, sentCall.path, reply);
        AdminVpnRepository repository(api.client);
        QString text;
        try {
            text = runTask(sentCall.act(repository));
        } catch (const JsonParseError &) {
            text = QStringLiteral("fails");
        }
        QCOMPARE(text, shown);
    }

    void readsTheOverviewAndRefusesAPlansReplyThatIsNoObject()
    {
        TestApi api;
        // A braced list of pairs that each start with a string becomes a JSON object, so `stats`
        // is an object holding one counter.
        const Json reply = { { "orders", Json::array() }, { "can_manage", true },
            { "stats", { { "customers", 4 } } } };
        api.server.on(QStringLiteral("GET"), QStringLiteral("/admin/vpn"), FakeReply::json(reply));
        api.server.on(QStringLiteral("GET"), QStringLiteral("/admin/vpn/plans"),
            FakeReply::json(Json::array()));
        AdminVpnRepository repository(api.client);
        const VpnOverview overview = runTask(repository.overview());
        QVERIFY(overview.canManage);
        QVERIFY(overview.orders.empty());
        QVERIFY(overview.stats);
        // The counter arrives as the number 4 and is kept as text; `active`, which the reply
        // leaves out, reads as "0".
        QCOMPARE(overview.stats->customers, QStringLiteral("4"));
        QCOMPARE(overview.stats->active, QStringLiteral("0"));
        QVERIFY_THROWS_EXCEPTION(JsonParseError, runTask(repository.plans()));
    }

    void pages_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("expected");
        // An array of two objects, because the inner elements are objects and not pairs starting
        // with a string.
        const Json rows = { { { "id", 1 } }, { { "id", 2 } } };
        QTest::newRow("no meta") << Json { { "data", rows } } << "2 rows, page 1 of 1, total 2";
        // Only `page` sets the page number: the 3 under `current_page` is passed over and the page
        // stays at 1.
        QTest::newRow("current_page is not read")
            << Json { { "data", rows }, { "meta", { { "current_page", 3 } } } }
            << "2 rows, page 1 of 1, total 2";
        QTest::newRow("page, last and total") << Json { { "data", rows },
            { "meta", { { "page", 2 }, { "last_page", 5 }, { "total", 48 } } } }
                                              << "2 rows, page 2 of 5, total 48";
        // 2.7 is cut to page 2, and a null last page falls back to 1. The two are not reconciled,
        // hence "page 2 of 1".
        QTest::newRow("reals truncated, null last page") << Json { { "data", rows },
            { "meta", { { "page", 2.7 }, { "last_page", nullptr }, { "total", 2.9 } } } }
                                                         << "2 rows, page 2 of 1, total 2";
        QTest::newRow("no data") << Json { { "data", nullptr } } << "0 rows, page 1 of 1, total 0";
        // One bad row fails the whole page; it is not skipped.
        QTest::newRow("a row that is no object")
            << Json { { "data", { { { "id", 1 } }, 5 } } } << "fails";
        QTest::newRow("meta as a list")
            << Json { { "data", rows }, { "meta", Json::array() } } << "fails";
        // Text is not turned into a number here, even when it holds only digits.
        QTest::newRow("total as text")
            << Json { { "data", rows }, { "meta", { { "total", "48" } } } } << "fails";
        QTest::newRow("data as an object") << Json { { "data", { { "id", 1 } } } } << "fails";
    }

    void pages()
    {
        QFETCH(Json, reply);
        QFETCH(QString, expected);
        QCOMPARE(summary(reply), expected);
    }

    void statusWords_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("expected");
        // The lambdas parse while the table is being built and join the kind, as a number, with
        // the word to show, so the test itself only compares two strings.
        const auto device = [](const char *state) {
            const VpnDevice read = VpnDevice::fromJson(Json { { "state", state } });
            return QString::number(int(read.state.kind)) + u' ' + read.state.text;
        };
        // Adds a last word when isPending() holds. For "pending_review" the badge word is
        // "pending" and the flag adds another, which gives the kind followed by " pending
        // pending".
        const auto payment = [](const char *status) {
            const VpnPayment read = VpnPayment::fromJson(Json { { "status", status } });
            return QString::number(int(read.status.kind)) + u' ' + read.badgeStatus()
                + (read.isPending() ? QStringLiteral(" pending") : QString());
        };
        const auto customer = [](const Json &reply) {
            const VpnCustomer read = VpnCustomer::fromJson(reply);
            return QString::number(int(read.status.kind)) + u' ' + read.status.text;
        };
        // Generic because the device, payment and customer enums each have their own Unknown, and
        // their numbers need not agree.
        const auto unknown = [](auto kind) { return QString::number(int(kind)); };
        QTest::newRow("device online") << device(
            "online") << QString::number(int(VpnDeviceState::Online)) + QStringLiteral(" online");
        QTest::newRow("device state unknown, kept as sent")
            << device("idle") << unknown(VpnDeviceState::Unknown) + QStringLiteral(" idle");
        QTest::newRow("payment pending review shows pending")
            << payment("pending_review")
            << QString::number(int(VpnPaymentStatus::PendingReview))
                + QStringLiteral(" pending pending");
        QTest::newRow("payment status unknown, kept as sent") << payment(
            "refunded") << unknown(VpnPaymentStatus::Unknown) + QStringLiteral(" refunded");
        // A missing status counts as active, but a word that is not known, such as "banned" below,
        // becomes Unknown and keeps its text.
        QTest::newRow("customer without status is active")
            << customer(Json { { "id", 1 } })
            << QString::number(int(VpnCustomerStatus::Active)) + QStringLiteral(" active");
        QTest::newRow("customer status unknown, kept as sent")
            << customer(Json { { "status", "banned" } })
            << unknown(VpnCustomerStatus::Unknown) + QStringLiteral(" banned");
    }

    void statusWords()
    {
        QFETCH(QString, read);
        QFETCH(QString, expected);
        QCOMPARE(read, expected);
    }
};

// The include after this line brings in the meta-object code that a Q_OBJECT class defined in a
// .cpp file needs; it must come after the class.
ZELQA_TEST(VpnRepositoryTest);
#include "vpn_repository_test.moc"
