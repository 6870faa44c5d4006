/*
 * Checks how dashboard JSON becomes stat cards and recent items, and how the dashboard providers
 * load it from a fake server. The first tests call the fromJson functions directly and pin down
 * which values are converted, which fall back to a default and which throw JsonParseError. The
 * later ones go through the container of a TestApp, where runTask waits for a provider's future
 * and the recorded requests show path, token and number of loads. The last test tells server
 * errors from replies of the wrong shape by the type of exception that comes out.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "data/member/dashboard_repository.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Mixes the accepted forms on purpose: a value as number and as text, a hint present and absent,
// and a recent item with "label" in place of "title".
const Json kDashboard = {
    { "stats",
        { { { "label", "Orders" }, { "value", 12 }, { "hint", "this month" } },
            { { "label", "Balance" }, { "value", "TZS 5,000" } } } },
    { "recent",
        { { { "title", "Order #41" }, { "subtitle", "2 days ago" }, { "status", "paid" },
              { "amount", 5000 } },
            { { "label", "Plan renewed" } } } },
};

Json parse(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

} // namespace

class DashboardRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesStatsAndRecentInOrder()
    {
        const auto data = DashboardData::fromJson(kDashboard);
        QCOMPARE(data.stats.size(), std::size_t(2));
        // The number 12 arrives as the text "12", and the missing hint in the second card stays
        // nullopt.
        QCOMPARE(data.stats[0], (StatCard { "Orders", "12", QStringLiteral("this month") }));
        QCOMPARE(data.stats[1], (StatCard { "Balance", "TZS 5,000", std::nullopt }));

        QCOMPARE(data.recent.size(), std::size_t(2));
        QCOMPARE(data.recent[0].text("title"), QStringLiteral("Order #41"));
        QCOMPARE(data.recent[0].text("amount"), QStringLiteral("5000"));
        QCOMPARE(data.recent[0].json(), kDashboard["recent"][0]); // copied as sent
        // text() looks up just the key it is given; it does not fall back from "title" to "label".
        QCOMPARE(data.recent[1].text("title"), std::nullopt);
        QCOMPARE(data.recent[1].text("label"), QStringLiteral("Plan renewed"));
    }

    void statCard_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("hint"); // "-": none

        QTest::newRow("integer value") << QByteArray(R"({"label":"A","value":3})") << "A"
                                       << "3"
                                       << "-";
        // A real number keeps its fraction, so 5.0 reads "5.0" while the integer 3 above reads
        // "3".
        QTest::newRow("whole real value") << QByteArray(R"({"value":5.0})") << ""
                                          << "5.0"
                                          << "-";
        QTest::newRow("real value") << QByteArray(R"({"value":2.5})") << ""
                                    << "2.5"
                                    << "-";
        QTest::newRow("text value") << QByteArray(R"({"value":"12%"})") << ""
                                    << "12%"
                                    << "-";
        // A missing label or value becomes an empty text, but a missing hint becomes no value at
        // all.
        QTest::newRow("missing everything") << QByteArray("{}") << ""
                                            << ""
                                            << "-";
        QTest::newRow("nulls") << QByteArray(R"({"label":null,"value":null,"hint":null})") << ""
                               << ""
                               << "-";
        // An empty hint is kept as "" and is distinct from a missing one, which is why the column
        // needs its own mark for none.
        QTest::newRow("empty hint stays") << QByteArray(R"({"hint":""})") << ""
                                          << ""
                                          << "";
    }

    void statCard()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(QString, hint);
        const auto card = StatCard::fromJson(parse(json));
        QCOMPARE(card.label, label);
        QCOMPARE(card.value, value);
        // Turns the mark back into an optional: "-" becomes nullopt, and other texts, even "",
        // become a present value.
        QCOMPARE(card.hint, hint == QLatin1String("-") ? std::nullopt : std::optional(hint));
    }

    void shapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");

        QTest::newRow("empty object") << QByteArray("{}") << false;
        // A null list counts as an empty one, while an object or a wrong element in its place
        // fails the rows below.
        QTest::newRow("null lists") << QByteArray(R"({"stats":null,"recent":null})") << false;
        QTest::newRow("extra keys") << QByteArray(R"({"greeting":"hi","stats":[]})") << false;
        QTest::newRow("reply is a list") << QByteArray("[]") << true;
        QTest::newRow("stats an object") << QByteArray(R"({"stats":{"label":"A"}})") << true;
        QTest::newRow("recent an object") << QByteArray(R"({"recent":{"title":"A"}})") << true;
        QTest::newRow("stat not an object") << QByteArray(R"({"stats":[3]})") << true;
        QTest::newRow("recent item a text") << QByteArray(R"({"recent":["A"]})") << true;
        // A label has to be text, unlike a value, which may also be a number.
        QTest::newRow("label a number") << QByteArray(R"({"stats":[{"label":1}]})") << true;
        QTest::newRow("hint a list") << QByteArray(R"({"stats":[{"hint":[]}]})") << true;
    }

    void shapes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        // Only JsonParseError counts as the expected failure. Another exception type would leave
        // the slot uncaught and fail the test.
        bool failed = false;
        try {
            const auto data = DashboardData::fromJson(parse(json));
            // The rows that parse hold no entries, so both lists have to be empty in each of them.
            QVERIFY(data.stats.empty() && data.recent.empty());
        } catch (const JsonParseError &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
    }

    // Shows how text() renders each kind of JSON value: true gives "true", 1.0 keeps its fraction,
    // and an object comes out as compact JSON.
    void recentItemTextForms()
    {
        const auto item = RecentItem::fromJson(
            parse(R"({"title":null,"subtitle":"","status":true,"amount":1.0,"meta":{"a":1}})"));
        QCOMPARE(item.text("title"), std::nullopt); // null reads as missing
        // An empty text is still a present value; nullopt would not compare equal to it.
        QCOMPARE(item.text("subtitle"), QString());
        QCOMPARE(item.text("status"), QStringLiteral("true"));
        QCOMPARE(item.text("amount"), QStringLiteral("1.0"));
        QCOMPARE(item.text("meta"), QStringLiteral("{\"a\":1}"));
        QCOMPARE(item.text("missing"), std::nullopt);
    }

    void providersLoadTheirEndpoints()
    {
        TestApp app;
        // The token is saved before the first load, so that request already carries it in the
        // Authorization header.
        app.saveToken(QStringLiteral("t0k3n"));
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/dashboard"), FakeReply::json(kDashboard));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/dashboard"),
            FakeReply::json({ { "stats", { { { "label", "Members" }, { "value", 7 } } } } }));
        // Watched, as the dashboard screen watches it.
        const auto watching = app.container.listen(userDashboardProvider, [] {});

        const auto user = runTask(app.container.future(userDashboardProvider));
        QCOMPARE(user.stats.size(), std::size_t(2));
        QCOMPARE(app.server.lastRequest().path, QStringLiteral("/dashboard"));
        QCOMPARE(app.server.lastRequest().header(QStringLiteral("Authorization")),
            QStringLiteral("Bearer t0k3n"));

        const auto admin = runTask(app.container.future(adminDashboardProvider));
        QCOMPARE(admin.stats.at(0).value, QStringLiteral("7"));
        QCOMPARE(app.server.lastRequest().path, QStringLiteral("/admin/dashboard"));

        // The refresh asks for /dashboard a second time, which makes 1 + 1 = 2 requests there, and
        // leaves the admin endpoint at 1.
        runTask(app.container.refresh(userDashboardProvider));
        QCOMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/dashboard")).size(), 2);
        QCOMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/dashboard")).size(),
            1);
    }

    void failuresReachTheProvider_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("apiError");

        // Error statuses surface as ApiException whatever the body holds, here a message or an
        // empty object.
        QTest::newRow("403") << 403 << QByteArray(R"({"message":"Forbidden."})") << true;
        QTest::newRow("500") << 500 << QByteArray("{}") << true;
        // A 200 with the wrong shape is a parse failure, so apiError is false. The next row is
        // valid JSON too, but a string where an object is needed.
        QTest::newRow("stats an object") << 200 << QByteArray(R"({"stats":{}})") << false;
        QTest::newRow("no object") << 200 << QByteArray("\"ok\"") << false;
    }

    void failuresReachTheProvider()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, apiError);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/dashboard"),
            FakeReply::raw(body, "application/json", status));
        // Holds the failure beyond its catch block, so the test can first verify that there was
        // one and then look at its type.
        std::exception_ptr error;
        try {
            runTask(app.container.future(userDashboardProvider));
        } catch (...) {
            error = std::current_exception();
        }
        QVERIFY(error);
        bool wasApi = false;
        // Rethrowing lets the catch clauses sort the error by type. JsonParseError leaves wasApi
        // false, and an unexpected type escapes and fails the test.
        try {
            std::rethrow_exception(error);
        } catch (const ApiException &) {
            wasApi = true;
        } catch (const JsonParseError &) { }
        QCOMPARE(wasApi, apiError);
    }
};

ZELQA_TEST(DashboardRepositoryTest);
#include "dashboard_repository_test.moc"
