/*
 * Checks how tool, subscription and scholarship records are read from JSON, first directly through
 * `fromJson` and then through the repositories with a fake server behind them. The direct tests
 * settle which keys may be missing, which defaults stand in and which wrong types are refused. The
 * repository tests add the outer "data" wrapper, the server's refusals and the escaping of slugs
 * in addresses. Broken content has to surface as JsonParseError and a refusal as ApiException, and
 * the tests keep these two apart.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "data/member/scholarships_repository.h"
#include "data/member/subscriptions_repository.h"
#include "data/member/tools_repository.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Text that is not valid JSON throws the JSON library's own exception, which is not the
// JsonParseError the record tests look for.
Json parse(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

/// Parses `json` as the record named `kind`; true when it parsed.
bool parses(const QString &kind, const Json &json)
{
    // Only JsonParseError means "did not parse". Any other exception leaves this function and
    // fails the test, so an unexpected error cannot pass for a proper refusal.
    try {
        // Any kind other than the two named here is read as a scholarship, so the data rows have
        // to spell the first two exactly.
        if (kind == u"tool") {
            (void)Tool::fromJson(json);
        } else if (kind == u"subscription") {
            (void)Subscription::fromJson(json);
        } else {
            (void)Scholarship::fromJson(json);
        }
        return true;
    } catch (const JsonParseError &) {
        return false;
    }
}

} // namespace

class MemberRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullRecordsKeepEveryKey()
    {
        // The unknown key "extra" must be ignored and not refused. The price and its label are
        // separate values: 12500.5 stays unrounded although the label says 12,501.
        const Tool tool = Tool::fromJson(parse(R"({"id": 5, "name": "Lab Kit", "slug": "lab-kit",
            "version": "2.1", "short_description": "Short", "description": "Long",
            "price": 12500.5, "price_label": "TZS 12,501", "extra": [1]})"));
        // The values stand in the order of the record's fields. The parentheses around the braces
        // keep the macro from splitting its arguments at the commas.
        QCOMPARE(tool,
            (Tool { 5, "Lab Kit", "lab-kit", QStringLiteral("2.1"), QStringLiteral("Short"),
                QStringLiteral("Long"), 12500.5, "TZS 12,501" }));

        const Subscription subscription = Subscription::fromJson(parse(R"({"id": 9,
            "product": "Writer Pro", "plan": "Monthly", "status": "expiring_soon",
            "expiry_date": "12 Jun 2025", "expires_in": "3 days"})"));
        QCOMPARE(subscription,
            (Subscription { 9, "Writer Pro", QStringLiteral("Monthly"), "expiring_soon",
                QStringLiteral("12 Jun 2025"), "3 days" }));

        // In JSON `\/` is just another spelling of `/`, so the address must come out with plain
        // slashes.
        const Scholarship scholarship = Scholarship::fromJson(parse(R"({"id": 4,
            "title": "STEM Grant", "slug": "stem", "country": "Kenya", "is_featured": true,
            "short_description": "S", "description": "D", "deadline_label": "30 Jun",
            "is_expired": true, "apply_url": "https:\/\/grants.example.org/apply"})"));
        QCOMPARE(scholarship,
            (Scholarship { 4, "STEM Grant", "stem", QStringLiteral("Kenya"), true,
                QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("30 Jun"), true,
                QStringLiteral("https://grants.example.org/apply") }));
    }

    void missingAndNullKeysTakeTheirDefaults()
    {
        // A real id is truncated; null reads as missing; flags are true only for JSON true.
        QCOMPARE(Tool::fromJson(parse(R"({"id": 5.9, "name": null})")),
            (Tool { 5, "", "", std::nullopt, std::nullopt, std::nullopt, 0, "" }));
        // Two kinds of default meet here: a missing product becomes "—" and a missing status
        // "active", ready to display, while the plan and expiry date stay unset so that callers
        // can tell they are absent.
        QCOMPARE(Subscription::fromJson(parse(R"({"id": 9, "plan": null})")),
            (Subscription { 9, "—", std::nullopt, "active", std::nullopt, "" }));
        // The flags are the lenient exception. The number 1 and the text "true" read as false and
        // do not fail the parse, whereas a wrong type in the fields of the next test does.
        QCOMPARE(Scholarship::fromJson(parse(R"({"id": 4, "is_featured": 1,
                                                 "is_expired": "true"})")),
            (Scholarship { 4, "", "", std::nullopt, false, std::nullopt, std::nullopt, std::nullopt,
                false, std::nullopt }));
    }

    // Each row breaks one thing and leaves the rest valid. The id is the key that must be there;
    // the other keys may be missing, but when present they need the right type.
    void wrongKindsFailTheParse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("tool without id") << "tool" << QByteArray(R"({"name": "A"})");
        QTest::newRow("tool id as text") << "tool" << QByteArray(R"({"id": "5"})");
        QTest::newRow("tool name as number") << "tool" << QByteArray(R"({"id": 5, "name": 7})");
        // Text is not converted to a number, not even for a price that looks like one.
        QTest::newRow("tool price as text")
            << "tool" << QByteArray(R"({"id": 5, "price": "12,500"})");
        QTest::newRow("tool not an object") << "tool" << QByteArray(R"([5])");
        QTest::newRow("subscription without id")
            << "subscription" << QByteArray(R"({"product": "A"})");
        QTest::newRow("subscription expiry as number")
            << "subscription" << QByteArray(R"({"id": 9, "expiry_date": 20250612})");
        QTest::newRow("scholarship without id") << "scholarship" << QByteArray(R"({"title": "A"})");
        QTest::newRow("scholarship country as list")
            << "scholarship" << QByteArray(R"({"id": 4, "country": ["Kenya"]})");
        QTest::newRow("scholarship apply_url as object")
            << "scholarship" << QByteArray(R"({"id": 4, "apply_url": {}})");
    }

    void wrongKindsFailTheParse()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, json);
        // The inner `parse` runs before `parses` is entered, outside its try block. A typing error
        // in a row's JSON therefore fails the test and is not mistaken for a refused record.
        QVERIFY(!parses(kind, parse(json)));
    }

    // Every member list must be {"data": [objects]}; anything else is a broken reply, which
    // the screens show as a load failure (not as the server's refusal).
    void listsRequireADataListOfObjects_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count"); // -1: the load fails with a parse error

        // The ids run downwards on purpose: a list sorted by id would come out as 1, 2 and be
        // noticed. The "meta" key next to the data must do no harm.
        QTest::newRow("tools, two in order")
            << "/tools" << QByteArray(R"({"data": [{"id": 2}, {"id": 1}], "meta": {}})") << 2;
        QTest::newRow("tools, empty") << "/tools" << QByteArray(R"({"data": []})") << 0;
        // Null is not the same as an empty list: `[]` loads as zero records, null fails.
        QTest::newRow("tools, data null") << "/tools" << QByteArray(R"({"data": null})") << -1;
        QTest::newRow("tools, no data") << "/tools" << QByteArray(R"({})") << -1;
        QTest::newRow("subscriptions, bare list")
            << "/subscriptions" << QByteArray(R"([{"id": 1}])") << -1;
        QTest::newRow("subscriptions, data object")
            << "/subscriptions" << QByteArray(R"({"data": {"id": 1}})") << -1;
        // One bad entry fails the whole load; the good record before it is not returned on its
        // own.
        QTest::newRow("scholarships, entry not an object")
            << "/scholarships" << QByteArray(R"({"data": [{"id": 1}, 5]})") << -1;
        QTest::newRow("scholarships, one")
            << "/scholarships" << QByteArray(R"({"data": [{"id": 1}]})") << 1;
    }

    void listsRequireADataListOfObjects()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(int, count);

        TestApp app;
        app.server.on(QStringLiteral("GET"), path, FakeReply::json(parse(reply)));
        auto &c = app.container;
        // Brings the three record types down to their ids so that one set of checks fits all.
        // Being a lambda, it also lets the failing rows wrap the whole load in the exception
        // macro. Any path other than the first two goes to the scholarships.
        const auto load = [&]() -> std::vector<qint64> {
            std::vector<qint64> ids;
            if (path == u"/tools") {
                for (const Tool &t : runTask(c.read(toolsRepositoryProvider).list())) {
                    ids.push_back(t.id);
                }
            } else if (path == u"/subscriptions") {
                for (const auto &s : runTask(c.read(subscriptionsRepositoryProvider).list())) {
                    ids.push_back(s.id);
                }
            } else {
                for (const auto &s : runTask(c.read(scholarshipsRepositoryProvider).list())) {
                    ids.push_back(s.id);
                }
            }
            return ids;
        };

        // Failing rows stop here, since there is no list left to compare.
        if (count < 0) {
            QVERIFY_THROWS_EXCEPTION(JsonParseError, load());
            return;
        }
        const std::vector<qint64> ids = load();
        QCOMPARE(int(ids.size()), count);
        // The only row with two records sends ids 2 and 1, so the order can be written out here.
        if (count == 2) {
            QCOMPARE(ids, (std::vector<qint64> { 2, 1 }));
        }
    }

    void refusedListIsTheServersMessage()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/tools"),
            FakeReply::json({ { "message", "Not allowed." } }, 403));
        try {
            runTask(app.container.read(toolsRepositoryProvider).list());
            // Reached only when the load returns normally; a thrown ApiException jumps past it to
            // the check of the message.
            QFAIL("expected a failure");
        } catch (const ApiException &e) {
            QCOMPARE(e.message(), QStringLiteral("Not allowed."));
        }
    }

    void detailSlugsStayOnePathSegment()
    {
        TestApp app;
        // One reply serves both repositories: it carries "name" for the tool and "title" for the
        // scholarship, and each record ignores the key it does not know.
        app.server.onPrefix(
            QStringLiteral("GET"), QStringLiteral("/"), [](const RecordedRequest &) {
                return FakeReply::json(
                    { { "data", { { "id", 3 }, { "name", "X" }, { "title", "Y" } } } });
            });
        // The slug holds characters that would change the address if sent as they are: the slashes
        // would add segments and the question mark would start a query.
        const QString slug = QStringLiteral("a/../b c?");
        QCOMPARE(runTask(app.container.read(toolsRepositoryProvider).detail(slug)).name,
            QStringLiteral("X"));
        // The raw path is compared because a decoded one would hide the escaping. Each slash
        // becomes %2F, the space %20 and the question mark %3F, while the dots stay, so ".." is no
        // segment of its own.
        QCOMPARE(app.server.lastRequest().rawPath, QStringLiteral("/api/tools/a%2F..%2Fb%20c%3F"));
        QCOMPARE(runTask(app.container.read(scholarshipsRepositoryProvider).detail(slug)).title,
            QStringLiteral("Y"));
        QCOMPARE(app.server.lastRequest().rawPath,
            QStringLiteral("/api/scholarships/a%2F..%2Fb%20c%3F"));

        // A detail reply without its "data" object is a broken reply.
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/tools/lab"), FakeReply::json({ { "id", 3 } }));
        // The reply for this exact path has to win over the prefix reply above, whose "data"
        // object would let the load succeed.
        QVERIFY_THROWS_EXCEPTION(JsonParseError,
            runTask(app.container.read(toolsRepositoryProvider).detail(QStringLiteral("lab"))));
    }
};

ZELQA_TEST(MemberRecordsTest);
#include "member_records_test.moc"
