/*
 * Runs the finance repository's calls against a fake server and checks the single HTTP request
 * that each makes: its method, path, query and body. A shared table maps a readable name to a
 * function that makes the call, and the test rows pick their call by that name. Reads and writes
 * are brought to one task type, in which a write yields its notice and a read an empty string.
 * Further tests cover the notice a write gives when the reply has no usable message, and the
 * exception a read raises when the reply has no data object.
 */
#include "core/json.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace finance_hr_requests_test {

using HR = FinanceHrRepository;
using HrCall = std::function<QCoro::Task<QString>(HR &)>;

// Awaits a read and drops its value, so that reads with different result types fit HrCall. An
// exception from the read passes through to the awaiter. The task is taken by value so that it
// lives in this coroutine's frame; a reference could dangle once the caller's temporary is gone.
template <typename T> QCoro::Task<QString> hrDrop(QCoro::Task<T> task)
{
    co_await std::move(task);
    co_return QString();
}

// Every call a row names, with the arguments its name says; writes give their notice.
const std::map<QString, HrCall> &hrCalls()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rows look names up with at(), which throws on a name that is not here.
    static const std::map<QString, HrCall> all {
        { "payroll", [](HR &r) { return hrDrop(r.payroll()); } },
        { "prepare",
            [](HR &r) {
                // One amount is filled and one is empty. The body expected for this call holds
                // just bonus_pay, so an empty amount is left out.
                return r.preparePayroll({ .periodMonth = QStringLiteral("2026-03"),
                    .amounts = { { QStringLiteral("bonus_pay"), QStringLiteral("5000") },
                        { QStringLiteral("meal_allowance"), QString() } } });
            } },
        { "rates",
            [](HR &r) {
                // An empty rate is treated differently from an empty amount: wcf is expected in
                // the body as empty text.
                return r.saveRates({ { { QStringLiteral("sdl"), QStringLiteral("3.5") },
                    { QStringLiteral("wcf"), QString() } } });
            } },
        { "returns", [](HR &r) { return hrDrop(r.returns()); } },
        { "paid with reference",
            [](HR &r) {
                return r.markReturnPaid(7, QStringLiteral("2026-03-09"), QStringLiteral("CN 1"));
            } },
        { "paid",
            [](HR &r) { return r.markReturnPaid(7, QStringLiteral("2026-03-09"), std::nullopt); } },
        { "pending", [](HR &r) { return r.markReturnPending(7); } },
        { "loans", [](HR &r) { return hrDrop(r.loans()); } },
        { "loan", [](HR &r) { return hrDrop(r.loan(3)); } },
        { "repay", [](HR &r) { return r.repay(3, { .paidAt = QStringLiteral("2026-03-09") }); } },
        { "remove repayment",
            [](HR &r) { return r.removeRepayment(3, 41, QStringLiteral("Typed twice")); } },
        { "staff", [](HR &r) { return hrDrop(r.staff(QString())); } },
        { "staff searched", [](HR &r) { return hrDrop(r.staff(QStringLiteral("ann & co"))); } },
        { "add staff", [](HR &r) { return r.addStaff({ .status = QStringLiteral("active") }); } },
    };
    return all;
}

// The order must match the index chosen in hrReply. The bodies hold just enough for the read to
// finish, so that the test can go on to look at the request.
const char *const kData[] = {
    R"({"data":{"rates":{}}})",
    R"({"data":{"summary":{}}})",
    R"({"data":{"totals":{}}})",
    R"({"data":{"metrics":{},"options":{}}})",
    R"({"data":{}})",
};

FakeReply hrReply(const RecordedRequest &request)
{
    if (request.method != QLatin1String("GET")) {
        return FakeReply::json({ { "message", "Done." } });
    }
    const QString &p = request.path;
    // The path's ending decides. /loans gets index 2, while /loans/3 matches none of the four
    // endings and falls to the last body, an empty data object.
    const int which = p.endsWith(QLatin1String("/payroll")) ? 0
        : p.endsWith(QLatin1String("/returns"))             ? 1
        : p.endsWith(QLatin1String("/loans"))               ? 2
        : p.endsWith(QLatin1String("/staff"))               ? 3
                                                            : 4;
    return FakeReply::raw(kData[which], "application/json");
}

} // namespace finance_hr_requests_test

using namespace finance_hr_requests_test;

class FinanceHrRequestsTest : public QObject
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

        const QString base = QStringLiteral("/admin/finance");
        // The name is stored twice, as the row's name and as the call column, so it must be a key
        // of hrCalls. Paths are given without the common base.
        auto row = [&](const char *name, const char *method, const char *path,
                       const char *query = "", const char *body = "") {
            QTest::newRow(name) << QString::fromLatin1(name) << method
                                << base + QString::fromLatin1(path) << query << body;
        };
        row("payroll", "GET", "/payroll");
        row("prepare", "POST", "/payroll", "", R"({"period_month":"2026-03","bonus_pay":"5000"})");
        row("rates", "PUT", "/payroll/rates", "", R"({"sdl":"3.5","wcf":""})");
        row("returns", "GET", "/returns");
        row("paid with reference", "POST", "/returns/7/paid", "",
            R"({"paid_at":"2026-03-09","reference":"CN 1"})");
        // Without a reference the key is absent, not null or empty.
        row("paid", "POST", "/returns/7/paid", "", R"({"paid_at":"2026-03-09"})");
        row("pending", "POST", "/returns/7/pending");
        row("loans", "GET", "/loans");
        row("loan", "GET", "/loans/3");
        // Only the date was set by the call, yet amount is still sent, as empty text. Compare add
        // staff below, where the one field that was set is the whole body.
        row("repay", "POST", "/loans/3/repayments", "", R"({"amount":"","paid_at":"2026-03-09"})");
        row("remove repayment", "DELETE", "/loans/3/repayments/41", "",
            R"({"reason":"Typed twice"})");
        row("staff", "GET", "/staff");
        // The query is written in its decoded form. The ampersand belongs to the search text, so
        // it must be escaped on the way out or the value would be cut short at it.
        row("staff searched", "GET", "/staff", "q=ann & co");
        row("add staff", "POST", "/staff", "", R"({"status":"active"})");
    }

    void eachCallIsOneRequest()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);

        TestApi api;
        // The reply has to be registered before the call runs.
        api.server.on(method, path, [](const RecordedRequest &r) { return hrReply(r); });
        HR repository(api.client);
        const QString notice = runTask(hrCalls().at(call)(repository));
        // hrDrop has turned a read's result into an empty string, so only a write has a notice to
        // compare: the message sent by hrReply.
        if (method != QLatin1String("GET")) {
            QCOMPARE(notice, QStringLiteral("Done."));
        }

        const QList<RecordedRequest> sent = api.server.requests();
        // Exactly one: a reload after a write, for example, would show up here as a second
        // request.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, method);
        QCOMPARE(sent.first().path, path);
        QStringList pairs;
        for (const auto &[key, value] : sent.first().query) {
            pairs << key + u'=' + value;
        }
        QCOMPARE(pairs.join(u'&'), query);
        // An empty column means no bytes at all, which is not the same as an empty JSON object.
        // The pending row checks this for a POST.
        if (body.isEmpty()) {
            QVERIFY(sent.first().body.isEmpty());
        } else {
            // The comparison is on the dumped text, so key order and value types count:
            // period_month must come before bonus_pay, and "5000" must stay text.
            QCOMPARE(QString::fromStdString(sent.first().json().dump()), body);
        }
    }

    // A 2xx reply without words still counts as done, with the method's own notice.
    void writesWithoutWordsGiveTheirNotice_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("reply"); // 0 empty 204, 1 a JSON list, 2 a number message

        // With three replies for each of these seven writes there are 21 rows. The notices are
        // worded per method, so a new write needs its own line here.
        const std::pair<const char *, const char *> calls[] = {
            { "prepare", "Payroll draft prepared." },
            { "rates", "Rates saved." },
            { "paid", "Marked as paid." },
            { "pending", "Moved back to pending." },
            { "repay", "Repayment recorded." },
            { "remove repayment", "Repayment removed." },
            { "add staff", "Staff member added." },
        };
        // These names must stay in the order of the replies array in the test, as the same index
        // is used for both.
        const char *replies[] = { "empty", "list", "number message" };
        for (const auto &[call, notice] : calls) {
            for (int reply = 0; reply < 3; ++reply) {
                QTest::addRow("%s, %s", call, replies[reply])
                    << QString::fromLatin1(call) << QString::fromLatin1(notice) << reply;
            }
        }
    }

    void writesWithoutWordsGiveTheirNotice()
    {
        QFETCH(QString, call);
        QFETCH(QString, notice);
        QFETCH(int, reply);

        TestApi api;
        // None of these holds a message in text form. The number 5 is not turned into the text 5;
        // it counts as no message.
        const FakeReply replies[] = { FakeReply::empty(204),
            FakeReply::raw("[1,2]", "application/json"), FakeReply::json({ { "message", 5 } }) };
        const FakeReply chosen = replies[reply];
        // The rows carry no path, so the reply is set by prefix for the three methods that the
        // writes use. Each handler captures its own copy of the reply.
        api.server.onPrefix(QStringLiteral("POST"), QStringLiteral("/admin/finance"),
            [chosen](const RecordedRequest &) { return chosen; });
        api.server.onPrefix(QStringLiteral("PUT"), QStringLiteral("/admin/finance"),
            [chosen](const RecordedRequest &) { return chosen; });
        api.server.onPrefix(QStringLiteral("DELETE"), QStringLiteral("/admin/finance"),
            [chosen](const RecordedRequest &) { return chosen; });
        HR repository(api.client);
        QCOMPARE(runTask(hrCalls().at(call)(repository)), notice);
    }

    void readsNeedTheirDataObject_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // The rates object is good but sits at the top level. A read must not fall back to the
        // outer object when data is missing.
        QTest::newRow("no data") << QByteArray(R"({"rates":{}})");
        QTest::newRow("data a list") << QByteArray(R"({"data":[]})");
        QTest::newRow("a list") << QByteArray(R"([])");
    }

    void readsNeedTheirDataObject()
    {
        QFETCH(QByteArray, reply);
        TestApi api;
        api.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/payroll"),
            FakeReply::raw(reply, "application/json"));
        HR repository(api.client);
        // The exception thrown while the reply is read has to travel through the awaited task and
        // out of runTask.
        QVERIFY_THROWS_EXCEPTION(JsonParseError, runTask(repository.payroll()));
    }
};

ZELQA_TEST(FinanceHrRequestsTest);
#include "finance_hr_requests_test.moc"
