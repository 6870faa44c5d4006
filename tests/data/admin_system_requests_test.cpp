/*
 * Pins down what the admin repositories send over HTTP and how the admin list filters become
 * queries, using a fake server that records requests. One group of tests runs named calls from a
 * table and compares method, raw path, query, body and upload part with the expected row. Another
 * group feeds gateway fields, drafts, sort orders and filters straight into the helper functions
 * and compares the results as text. The last tests go through the app's provider container, where
 * changing a filter or signing in must show up in the next query or in the filters' values. The
 * expected bodies and queries are exact strings, so a change in key order fails just as a changed
 * value does.
 */
#include "core/api_exception.h"
#include "data/admin/admin_system_repository.h"
#include "data/admin/payment_gateways_repository.h"
#include "features/auth/auth_controller.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/shown_values.h"
#include "support/test_api.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace admin_system_requests_test {

using SysRepo = AdminSystemRepository;
using GatewayRepo = PaymentGatewaysRepository;

/// Every call a row names, against both repositories; `dir` holds "qr.png".
struct Repositories
{
    // The test fills this struct by position, so the order of the two fields must match the braces
    // in eachCallIsOneRequest.
    SysRepo system;
    GatewayRepo gateways;
};
using Call = std::function<QCoro::Task<>(Repositories &, const QString &dir)>;

// Turns a task of some result type into the plain QCoro::Task<> that Call must return, so that
// calls with different results fit in one map. The task is taken by value and so lives in this
// coroutine's frame. The result is thrown away, but an exception still passes through co_await to
// the test.
template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// The Json parameter lets a test pass a braced literal directly: { { "key", "g" } } becomes an
// object with one key.
GatewaySetting gatewayFrom(const Json &json)
{
    return GatewaySetting::fromJson(json);
}

// Holds one field of each of four kinds. The secret has only is_set and no value, and the toggle
// has no value of its own, so the "enabled":true expected in the saved body has to come from the
// gateway's own flag.
const Json kAzamPay = { { "key", "azampay" }, { "enabled", true },
    { "fields",
        { { { "key", "client_id" }, { "type", "text" }, { "value", "cid" } },
            { { "key", "client_secret" }, { "type", "secret" }, { "is_set", true } },
            { { "key", "mode" }, { "type", "mode" }, { "value", "live" } },
            { { "key", "enabled" }, { "type", "toggle" } } } } };

// The keys are the row names of eachCallIsOneRequest_data, so a row carries only a text and looks
// its call up here. A row without an entry makes at() throw, while an entry without a row is
// simply not run. The lambdas capture nothing; the repositories and the directory arrive as
// arguments, fresh for each row.
const std::map<QString, Call> &systemCalls()
{
    static const std::map<QString, Call> all {
        { "open logs",
            [](Repositories &r, const QString &) {
                return dropResult(r.system.errorLogs(QStringLiteral("open")));
            } },
        { "all logs",
            [](Repositories &r, const QString &) {
                return dropResult(r.system.errorLogs(QStringLiteral("all")));
            } },
        { "one log",
            [](Repositories &r, const QString &) { return dropResult(r.system.errorLog(7)); } },
        { "resolve", [](Repositories &r, const QString &) { return r.system.resolveError(7); } },
        { "reopen", [](Repositories &r, const QString &) { return r.system.reopenError(7); } },
        { "delete log", [](Repositories &r, const QString &) { return r.system.deleteError(7); } },
        { "methods",
            [](Repositories &r, const QString &) {
                return dropResult(r.system.paymentMethods());
            } },
        { "create method",
            [](Repositories &r, const QString &) {
                // The blanks, tab and newline around the values must be gone from the body: " voda
                // " is expected as "voda" and "\tPay\n" as "Pay". The null description is expected
                // as an empty text, and the negative sort order must come through unchanged.
                return r.system.createPaymentMethod({ .code = QStringLiteral(" voda "),
                    .name = QStringLiteral(" M-Pesa "),
                    .description = QString(),
                    .accountNumber = QStringLiteral("555 123 "),
                    .instructions = QStringLiteral("\tPay\n"),
                    .enabled = false,
                    .sortOrder = -3 });
            } },
        { "update method",
            [](Repositories &r, const QString &) {
                // Only code and name are given, so the row also pins the defaults of the other
                // members: enabled true, sort order 0, empty texts. The code is passed but is not
                // expected in an update's body.
                return r.system.updatePaymentMethod(
                    4, { .code = QStringLiteral("voda"), .name = QStringLiteral("Bank") });
            } },
        { "upload qr",
            [](Repositories &r, const QString &dir) {
                return r.system.uploadPaymentMethodQr(4, dir + QStringLiteral("/qr.png"));
            } },
        { "first page",
            [](Repositories &r, const QString &) {
                return dropResult(r.system.subscriptions({}));
            } },
        { "page 2 filtered",
            [](Repositories &r, const QString &) {
                // Written out of key order and with an empty search on purpose: the query is
                // expected sorted by key, without search, and with the space in the device name
                // encoded as %20.
                const AdminSubFilters filters { { QStringLiteral("product"), QStringLiteral("3") },
                    { QStringLiteral("search"), QString() },
                    { QStringLiteral("sort"), QStringLiteral("expires_asc") },
                    { QStringLiteral("device"), QStringLiteral("Lab PC 4") } };
                return dropResult(r.system.subscriptions(filters, 2));
            } },
        { "one subscription",
            [](Repositories &r, const QString &) { return dropResult(r.system.subscription(7)); } },
        { "suspend",
            [](Repositories &r, const QString &) {
                return r.system.setSubscriptionState(7, QStringLiteral("suspended"));
            } },
        { "extend",
            [](Repositories &r, const QString &) { return r.system.extendSubscription(7, 30); } },
        { "gateways",
            [](Repositories &r, const QString &) { return dropResult(r.gateways.gateways()); } },
        { "save gateway untouched",
            [](Repositories &r, const QString &) {
                // The draft is taken from the gateway and not edited, so the body shows what a
                // save sends when nothing was typed.
                const GatewaySetting gateway = gatewayFrom(kAzamPay);
                return dropResult(r.gateways.save(gateway, GatewayDraft::of(gateway)));
            } },
        { "save gateway with a slash",
            [](Repositories &r, const QString &) {
                // A gateway without fields, so the body is just {} and the row is about the path
                // alone: the slashes in the key must be encoded and not split it into segments.
                const GatewaySetting gateway = gatewayFrom({ { "key", "pay/../users" } });
                return dropResult(r.gateways.save(gateway, GatewayDraft::of(gateway)));
            } },
        { "test gateway",
            [](Repositories &r, const QString &) {
                return dropResult(r.gateways.test(QStringLiteral("azampay")));
            } },
    };
    return all;
}

// A reply every call accepts: a list for the list reads, a record for the rest.
FakeReply anySystemReply(const RecordedRequest &request)
{
    // The paths here have no "/api" in front, unlike the raw path that the rows compare.
    static const QStringList lists { QStringLiteral("/admin/error-logs"),
        QStringLiteral("/admin/payment-methods"), QStringLiteral("/admin/subscriptions"),
        QStringLiteral("/admin/payment-gateways") };
    // The path must match exactly, so GET /admin/error-logs gets a list while GET
    // /admin/error-logs/7 gets a record. The method counts too: a POST to /admin/payment-methods
    // creates one record and must not be answered with a list.
    const bool list = request.method == QLatin1String("GET") && lists.contains(request.path);
    return FakeReply::json({ { "data", list ? Json::array() : Json { { "id", 41 } } } });
}

// dump() without an indent gives compact JSON, which is why the expected bodies contain no spaces
// between keys and values.
QString sentBody(const std::vector<GatewayField> &fields, const GatewayDraft &draft)
{
    return QString::fromStdString(gatewaySaveBody(fields, draft).dump());
}

} // namespace admin_system_requests_test

using namespace admin_system_requests_test;

// Qt Test finds the private slots by name, runs each "_data" slot first and then calls the slot of
// the same name once per row, so the two names must stay in step. Each test builds its own TestApi
// or TestApp, so a request count starts from zero and no state passes between rows.
class AdminSystemRequestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachCallIsOneRequest_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path"); // as on the wire, under "/api"
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body"); // empty: none at all
        QTest::addColumn<QString>("part"); // the one file part's name and file name

        // The name is used twice, as the row's tag and as the key into systemCalls(). The path is
        // given relative to /api/admin/, and the defaults turn into empty texts, which the test
        // reads as no query, no body or no file part.
        auto row = [](const char *name, const char *method, const char *path,
                       const char *query = "", const char *body = "", const char *part = "") {
            QTest::newRow(name) << QString::fromLatin1(name) << method
                                << QStringLiteral("/api/admin/") + QString::fromLatin1(path)
                                << query << body << part;
        };
        row("open logs", "GET", "error-logs", "status=open");
        row("all logs", "GET", "error-logs", "status=all");
        row("one log", "GET", "error-logs/7");
        row("resolve", "POST", "error-logs/7/resolve");
        row("reopen", "POST", "error-logs/7/reopen");
        row("delete log", "DELETE", "error-logs/7");
        row("methods", "GET", "payment-methods");
        // The key order is part of the check: the shared fields come first and code, which only a
        // create sends, comes last.
        row("create method", "POST", "payment-methods", "",
            R"({"name":"M-Pesa","description":"","account_number":"555 123",)"
            R"("instructions":"Pay","enabled":false,"sort_order":-3,"code":"voda"})");
        row("update method", "PUT", "payment-methods/4", "",
            R"({"name":"Bank","description":"","account_number":"","instructions":"",)"
            R"("enabled":true,"sort_order":0})");
        // The body column stays empty for the upload, because the file is checked through the
        // recorded parts instead.
        row("upload qr", "POST", "payment-methods/4/qr", "", "", "qr_image:qr.png");
        row("first page", "GET", "subscriptions", "page=1");
        // Filters come in key order and the page goes last, after sort, although "page" would sort
        // before "product".
        row("page 2 filtered", "GET", "subscriptions",
            "device=Lab%20PC%204&product=3&sort=expires_asc&page=2");
        row("one subscription", "GET", "subscriptions/7");
        row("suspend", "POST", "subscriptions/7/state", "", R"({"state":"suspended"})");
        row("extend", "POST", "subscriptions/7/extend", "", R"({"days":30})");
        row("gateways", "GET", "payment-gateways");
        // Three of the gateway's four fields are expected: the secret was not typed, so its key is
        // left out.
        row("save gateway untouched", "PUT", "payment-gateways/azampay", "",
            R"({"client_id":"cid","mode":"live","enabled":true})");
        row("save gateway with a slash", "PUT", "payment-gateways/pay%2F..%2Fusers", "", "{}");
        row("test gateway", "POST", "payment-gateways/azampay/test");
    }

    void eachCallIsOneRequest()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);
        QFETCH(QString, part);

        QTemporaryDir dir;
        // The upload reads a real file, so one is written into a temporary directory that is
        // removed when the row ends.
        QFile qr(dir.filePath(QStringLiteral("qr.png")));
        QVERIFY(qr.open(QIODevice::WriteOnly) && qr.write("png bytes") > 0);
        // Closing flushes the buffered bytes to disk; without it the upload could read an empty
        // file.
        qr.close();
        TestApi api;
        // One handler answers every method under /admin/, so a wrong method or path still gets a
        // reply and then fails in the comparisons below, where the difference is shown.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/admin/"), &anySystemReply);
        Repositories repositories { SysRepo(api.client), GatewayRepo(api.client) };
        // Runs the call to its end before anything is compared; an exception from the repository
        // would surface here.
        runTask(systemCalls().at(call)(repositories, dir.path()));
        // Checked before lastRequest(), which needs a request to look at. It also catches a call
        // that sends a second one, such as a reload after a change.
        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest sent = api.server.lastRequest();
        QCOMPARE(sent.method, method);
        // The raw path keeps its percent escapes. A decoded one would show %2F as a slash and hide
        // the difference the slash row is there for.
        QCOMPARE(sent.rawPath, path);
        QCOMPARE(sent.rawQuery, query);
        QCOMPARE(QString::fromUtf8(sent.body), body);
        // Rows without an upload must have no parts at all, and they stop here because the checks
        // below read the first part.
        if (part.isEmpty()) {
            QVERIFY(sent.parts.isEmpty());
            return;
        }
        QCOMPARE(sent.parts.size(), 1);
        QCOMPARE(sent.parts.first().name + u':' + sent.parts.first().fileName, part);
        QCOMPARE(sent.parts.first().content, QByteArray("png bytes"));
    }

    // These keys cannot be repaired by encoding. Dots are unreserved in URLs, so
    // "payment-gateways/../test" can be resolved to "/admin/test", and an empty key leaves no
    // segment to name the gateway. A key with a slash is different: it is encoded and sent.
    void aKeyThatWouldLeaveItsSegmentSendsNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
    }

    void aKeyThatWouldLeaveItsSegmentSendsNothing()
    {
        QFETCH(QString, key);
        TestApi api;
        // The server would accept these requests, so an ApiException cannot come from an error
        // reply; it has to be raised before sending.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/admin/"), &anySystemReply);
        GatewayRepo gateways(api.client);
        GatewaySetting gateway = gatewayFrom(kAzamPay);
        // Only the key is replaced, so the gateway still has its usual fields and the key alone
        // can be the cause of the refusal.
        gateway.key = key;
        QVERIFY_THROWS_EXCEPTION(
            ApiException, runTask(gateways.save(gateway, GatewayDraft::of(gateway))));
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(gateways.test(key)));
        // Counts over both calls, so neither save nor test may have sent anything.
        QCOMPARE(api.server.requestCount(), 0);
    }

    void theSaveBodyFollowsEachKind_data()
    {
        QTest::addColumn<Json>("fields");
        QTest::addColumn<QStringList>("typed"); // "key=text", over the editor's first texts
        QTest::addColumn<int>("enabled"); // -1: as the gateway had it
        QTest::addColumn<QString>("mode"); // empty: as the editor opened
        QTest::addColumn<QString>("body");

        const Json secretSet = { { "key", "s" }, { "type", "secret" }, { "is_set", true } };
        const Json text = { { "key", "t" }, { "type", "text" }, { "value", "Orlavane" } };
        const Json pin = { { "key", "pin" }, { "type", "pin" } };
        // The value is a Json so that a row can pass either a text or nullptr for a mode that was
        // not stored.
        auto mode = [](const char *key, Json value) {
            return Json { { "key", key }, { "type", "mode" }, { "value", std::move(value) } };
        };
        auto toggle = [](const char *key) { return Json { { "key", key }, { "type", "toggle" } }; };

        // Json::array spells out that one field is still a list; bare braces around a single Json
        // could be read as a copy of it.
        QTest::newRow("a set secret left untouched sends no key")
            << Json::array({ secretSet }) << QStringList() << -1 << ""
            << "{}";
        // For a secret, blanks count as nothing typed and the key is left out. The emptied text
        // further down is the opposite case: there the key is sent with an empty text.
        QTest::newRow("a secret typed as spaces sends no key")
            << Json::array({ secretSet }) << QStringList { "s=   " } << -1 << ""
            << "{}";
        QTest::newRow("a typed secret is trimmed")
            << Json::array({ secretSet }) << QStringList { "s=  sk_live_1 \n" } << -1 << ""
            << R"({"s":"sk_live_1"})";
        QTest::newRow("a text is sent as it was")
            << Json::array({ text }) << QStringList() << -1 << ""
            << R"({"t":"Orlavane"})";
        QTest::newRow("an emptied text sends an empty text")
            << Json::array({ text }) << QStringList { "t=  " } << -1 << ""
            << R"({"t":""})";
        QTest::newRow("two toggles share one switch")
            << Json::array({ toggle("a"), toggle("b") }) << QStringList() << 1 << ""
            << R"({"a":true,"b":true})";
        // The test's gateway has no "enabled" value, which reads as false, and -1 leaves the draft
        // alone, so the toggle is sent as false.
        QTest::newRow("the switch starts as the gateway's flag")
            << Json::array({ toggle("a") }) << QStringList() << -1 << ""
            << R"({"a":false})";
        // The draft holds a single mode, so the second field's stored "sandbox" is overwritten by
        // the first field's "live".
        QTest::newRow("two modes share one value, the first one's")
            << Json::array({ mode("m1", "live"), mode("m2", "sandbox") }) << QStringList() << -1
            << ""
            << R"({"m1":"live","m2":"live"})";
        QTest::newRow("a picked mode goes to every mode field")
            << Json::array({ mode("m1", "live"), mode("m2", nullptr) }) << QStringList() << -1
            << "sandbox"
            << R"({"m1":"sandbox","m2":"sandbox"})";
        QTest::newRow("the mode defaults to sandbox")
            << Json::array({ mode("m", nullptr) }) << QStringList() << -1 << ""
            << R"({"m":"sandbox"})";
        QTest::newRow("a stored mode of another word is sent back")
            << Json::array({ mode("m", "test") }) << QStringList() << -1 << ""
            << R"({"m":"test"})";
        // A mode is picked here, but the body is built from the fields, so without a mode field
        // there is nowhere to put it.
        QTest::newRow("no mode field sends no mode")
            << Json::array({ text }) << QStringList() << -1 << "live"
            << R"({"t":"Orlavane"})";
        // A field kind the code does not know behaves like a secret: blank leaves the key out, and
        // typed text is sent trimmed.
        QTest::newRow("an unknown kind left blank sends no key")
            << Json::array({ pin }) << QStringList() << -1 << ""
            << "{}";
        QTest::newRow("an unknown kind typed is sent trimmed")
            << Json::array({ pin }) << QStringList { "pin= 1234 " } << -1 << ""
            << R"({"pin":"1234"})";
        // The order z, t, a, s is not alphabetical, so a body with sorted keys would fail.
        QTest::newRow("keys follow the fields' order")
            << Json::array({ toggle("z"), text, mode("a", "live"), secretSet })
            << QStringList { "s=new" } << 1 << ""
            << R"({"z":true,"t":"Orlavane","a":"live","s":"new"})";
    }

    void theSaveBodyFollowsEachKind()
    {
        QFETCH(Json, fields);
        QFETCH(QStringList, typed);
        QFETCH(int, enabled);
        QFETCH(QString, mode);
        QFETCH(QString, body);

        const GatewaySetting gateway = gatewayFrom({ { "key", "g" }, { "fields", fields } });
        // Starts from what the editor would show on opening; the row's columns then change only
        // what the user is meant to have touched.
        GatewayDraft draft = GatewayDraft::of(gateway);
        for (const QString &entry : typed) {
            // The key is the part before the first "=" and the value is everything after it, with
            // blanks and further "=" signs kept. So "s=  sk_live_1 \n" reaches the draft
            // untrimmed, and the trimming seen in the body is done by gatewaySaveBody.
            draft.text.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        }
        // Only 1 switches on; 0 would switch off, and -1 skips the step so that the gateway's own
        // flag stays.
        if (enabled >= 0) {
            draft.enabled = enabled == 1;
        }
        if (!mode.isEmpty()) {
            draft.mode = mode;
        }
        QCOMPARE(sentBody(gateway.fields, draft), body);
    }

    void noTypedSecretReachesTheLog()
    {
        TestApi api;
        // The save is refused with 422, so the error path, where request details might be logged,
        // is the one that runs.
        api.server.on(QStringLiteral("PUT"), QStringLiteral("/admin/payment-gateways/azampay"),
            FakeReply::json({ { "message", "The client secret is invalid." } }, 422));
        GatewayRepo gateways(api.client);
        const GatewaySetting gateway = gatewayFrom(kAzamPay);
        GatewayDraft draft = GatewayDraft::of(gateway);
        draft.text.insert(QStringLiteral("client_secret"), QStringLiteral("sk_live_TOPSECRET"));
        // Created before the save so that the lines written during the call are captured.
        LogCapture log;
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(gateways.save(gateway, draft)));
        // Shows that the secret really was sent. Without this, the log check below would also pass
        // if the draft's text had been lost on the way.
        QVERIFY(api.server.lastRequest().body.contains("sk_live_TOPSECRET"));
        // Looks for the end of the value only, so a log line that cut or masked the "sk_live_"
        // prefix would still be caught.
        QVERIFY(!LogCapture::lines().join(u'\n').contains(QStringLiteral("TOPSECRET")));
    }

    void saveAndTestReturnTheServersWords_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("message");

        QTest::newRow("a message")
            << Json { { "message", "AzamPay settings saved." } } << "AzamPay settings saved.";
        // "absent" is how shown() writes a result that holds no value, so a missing message is
        // told apart from an empty one.
        QTest::newRow("none") << Json::object() << "absent";
        // A number is not turned into the text "5"; it counts as no message.
        QTest::newRow("not a text") << Json { { "message", 5 } } << "absent";
    }

    void saveAndTestReturnTheServersWords()
    {
        QFETCH(Json, reply);
        QFETCH(QString, message);

        TestApi api;
        // The prefix covers both the save and the test address, so one row checks both calls
        // against the same reply.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/admin/payment-gateways/"),
            [reply](const RecordedRequest &) { return FakeReply::json(reply); });
        GatewayRepo gateways(api.client);
        const GatewaySetting gateway = gatewayFrom(kAzamPay);
        QCOMPARE(shown_values::shown(runTask(gateways.save(gateway, GatewayDraft::of(gateway)))),
            message);
        QCOMPARE(shown_values::shown(runTask(gateways.test(gateway.key))), message);
    }

    void theSortOrderIsAWholeNumberOrNothing_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("read");

        QTest::newRow("blanks around") << " 7 "
                                       << "7";
        QTest::newRow("negative") << "-3"
                                  << "-3";
        // Empty or blank input means 0, while text that is not a whole number gives no value, so
        // the caller can tell a field left blank from a mistake.
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("blanks only") << "   "
                                     << "0";
        QTest::newRow("letters") << "abc"
                                 << "absent";
        QTest::newRow("a fraction") << "1.5"
                                    << "absent";
        // Twenty nines do not fit even in 64 bits, and must give no value instead of a wrapped or
        // clipped number.
        QTest::newRow("too large") << "99999999999999999999"
                                   << "absent";
    }

    void theSortOrderIsAWholeNumberOrNothing()
    {
        QFETCH(QString, input);
        QFETCH(QString, read);
        QCOMPARE(shown_values::shown(paymentMethodSortOrder(input)), read);
    }

    void aFilterChangeKeepsItsCompanions_data()
    {
        QTest::addColumn<QStringList>("before"); // "key=value"
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("after");

        // A filter's label is stored beside it under the key plus "_label". The entries are in key
        // order, as the test writes them out when it walks the map.
        const QStringList productAndPlan { "plan=32", "plan_label=Yearly", "product=3",
            "product_label=Code Helper" };
        // A plan belongs to a product, so a new product removes both plan and plan_label: four
        // entries go in and two come out.
        QTest::newRow("a product choice drops the plan")
            << productAndPlan << "product"
            << "1"
            << "Writing" << QStringList { "product=1", "product_label=Writing" };
        QTest::newRow("Any for product drops product and plan") << productAndPlan << "product"
                                                                << ""
                                                                << "Any" << QStringList();
        // The rule works one way only: choosing a plan leaves the product and its label in place.
        QTest::newRow("a plan click keeps the product")
            << QStringList { "product=3", "product_label=Code Helper" } << "plan"
            << "31"
            << "Monthly"
            << QStringList { "plan=31", "plan_label=Monthly", "product=3",
                   "product_label=Code Helper" };
        QTest::newRow("the customer's delete mark drops both keys")
            << QStringList { "search=ami", "user=7", "user_label=Amina" } << "user"
            << ""
            << "" << QStringList { "search=ami" };
        // The old label must go when no new one is given, or "Mac" would be shown beside the value
        // "none".
        QTest::newRow("a value without label drops an old label")
            << QStringList { "device=Mac", "device_label=Mac" } << "device"
            << "none"
            << "" << QStringList { "device=none" };
    }

    void aFilterChangeKeepsItsCompanions()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, label);
        QFETCH(QStringList, after);

        AdminSubFilters filters;
        for (const QString &entry : before) {
            filters.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        }
        const AdminSubFilters changed = withSubFilter(filters, key, value, label);
        QStringList written;
        // Walks the map in key order, so the "after" lists have to be written sorted to match.
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            written << it.key() + u'=' + it.value();
        }
        QCOMPARE(written, after);
    }

    void theListAsksWithoutLabels_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("status"); // "-": none
        QTest::addColumn<QString>("query");

        QTest::newRow("nothing set") << QStringList() << "-"
                                     << "page=1";
        // Labels are for display and an empty value means no filter, so of the three entries only
        // expires reaches the query, followed by the page.
        QTest::newRow("labels and empty values stay home")
            << QStringList { "expires=2026-01-05", "expires_label=Ends 2026-01-05", "search=" }
            << "-"
            << "expires=2026-01-05&page=1";
        // The status lives in its own provider but is merged into the filters, so it lands in key
        // order before user and not at the end.
        QTest::newRow("a status is added")
            << QStringList { "user=7", "user_label=Amina" } << "expiring_soon"
            << "status=expiring_soon&user=7&page=1";
    }

    void theListAsksWithoutLabels()
    {
        QFETCH(QStringList, filters);
        QFETCH(QString, status);
        QFETCH(QString, query);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/subscriptions"),
            FakeReply::json({ { "data", Json::array() } }));
        AdminSubFilters cell;
        for (const QString &entry : filters) {
            cell.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        }
        // The filters and the status are set before listening, so the first load already uses them
        // and exactly one request is expected.
        app.container.set(adminSubFiltersProvider, cell);
        if (status != QLatin1String("-")) {
            app.container.set(adminSubStatusProvider, std::optional(status));
        }
        // Listening starts the load, and the subscription is kept in a variable so that the list
        // stays watched for the rest of the test.
        ProviderSubscription watch = app.container.listen(adminSubscriptionsProvider, [] {});
        // The request goes out through the event loop, so the count is polled until it reaches 1
        // and not read straight away.
        QTRY_COMPARE(app.server.requestCount(), 1);
        QCOMPARE(app.server.lastRequest().rawQuery, query);

        // "Load more" builds the same query from the cells as they are now.
        app.container.set(adminSubStatusProvider, std::optional(QStringLiteral("revoked")));
        SysRepo repository(app.api());
        // Reads both providers again, after the status has changed to "revoked", and builds the
        // filters through adminSubQuery, which is what leaves the labels out.
        const AdminSubFilters now = adminSubQuery(app.container.read(adminSubFiltersProvider),
            app.container.read(adminSubStatusProvider));
        runTask(repository.subscriptions(now, 2));
        // The watched first page reloads for the new status too: find the second page's ask.
        const QList<RecordedRequest> sent = app.server.requests();
        // The page is the last part of the query, so its ending tells the second page's request
        // from the reloads of the first page, in whatever order they arrived.
        const auto more = std::find_if(sent.begin(), sent.end(),
            [](const RecordedRequest &r) { return r.rawQuery.endsWith(QStringLiteral("page=2")); });
        // Must come before the two checks below, which read through the iterator.
        QVERIFY(more != sent.end());
        QVERIFY(more->rawQuery.contains(QStringLiteral("status=revoked")));
        QVERIFY(!more->rawQuery.contains(QStringLiteral("_label")));
    }

    void errorLogsStartOpenAndFollowTheFilter()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/error-logs"),
            FakeReply::json({ { "data", Json::array() } }));
        ProviderSubscription watch = app.container.listen(errorLogsProvider, [] {});
        QTRY_COMPARE(app.server.requestCount(), 1);
        QCOMPARE(app.server.lastRequest().rawQuery, QStringLiteral("status=open"));
        // Nothing asks for a reload here; the watched provider has to notice the changed filter
        // and send the second request by itself.
        app.container.set(errorLogFilterProvider, QStringLiteral("all"));
        QTRY_COMPARE(app.server.requestCount(), 2);
        QCOMPARE(app.server.lastRequest().rawQuery, QStringLiteral("status=all"));
    }

    void aNewSignInFindsNoFiltersOfTheLastOne()
    {
        TestApp app;
        const Json admin
            = { { "id", 1 }, { "name", "Juma" }, { "email", "a@b.c" }, { "is_admin", true } };
        app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "token", "t" }, { "user", admin } }));
        auto &auth = app.container.read(authControllerProvider);
        // Waits for the startup check to settle as signed out, so the reset tested below comes
        // from the login and not from this earlier change of state.
        QTRY_VERIFY(auth.state().status == AuthStatus::unauthenticated);

        // All three cells get values other than their defaults; otherwise the comparisons after
        // the login would pass without any reset.
        app.container.set(errorLogFilterProvider, QStringLiteral("resolved"));
        app.container.set(adminSubFiltersProvider,
            AdminSubFilters { { QStringLiteral("search"), QStringLiteral("ami") } });
        app.container.set(adminSubStatusProvider, std::optional(QStringLiteral("revoked")));
        QVERIFY(runTask(auth.login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        // The defaults are "open" for the error logs, no filters, and no status for the
        // subscriptions.
        QCOMPARE(app.container.read(errorLogFilterProvider), QStringLiteral("open"));
        QCOMPARE(app.container.read(adminSubFiltersProvider), AdminSubFilters());
        QCOMPARE(app.container.read(adminSubStatusProvider), std::optional<QString>());
    }
};

// The moc include that follows is needed because a Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing when linking.
ZELQA_TEST(AdminSystemRequestsTest);
#include "admin_system_requests_test.moc"
