/*
 * Feeds the same reply text to a record reader twice, once through json::parse and once through
 * nlohmann's own parser, and requires the same outcome from both. An outcome is either the records
 * or the text of the exception, so a reply that fails must fail with the same message either way.
 * Readers of different record types are wrapped into one function type, which lets a single test
 * take orders and contracts from its rows.
 */
#include "core/json.h"
#include "models/admin/finance/staff_contract.h"
#include "models/member/order.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace {

// What a read gives: the records, or the failure's message (its place included).
template <typename T> using Outcome = std::variant<T, std::string>;

// Only a JsonParseError counts as an outcome; other exceptions pass through and fail the test.
template <typename T> Outcome<T> outcomeOf(const std::function<T(JsonView)> &read, JsonView reply)
{
    try {
        return read(reply);
    } catch (const JsonParseError &e) {
        return std::string(e.what());
    }
}

// Reads a reply as parsed by json::parse and as built by nlohmann's reader; says whether the
// two reads agree and whether they failed.
using Compare = std::function<std::pair<bool, bool>(JsonView parsed, JsonView built)>;

// Hides T so that different readers fit one column type. T must be comparable with ==, because
// whole outcomes are compared.
template <typename T> Compare compare(std::function<T(JsonView)> read)
{
    return [read](JsonView parsed, JsonView built) {
        const Outcome<T> fromParsed = outcomeOf(read, parsed);
        const Outcome<T> fromBuilt = outcomeOf(read, built);
        // Index 1 is the error text. Variants holding different alternatives are never equal, so a
        // read that fails on one side alone shows up as a disagreement.
        return std::pair(fromParsed == fromBuilt, fromParsed.index() == 1);
    };
}

// The record type is written out because it cannot be deduced from a function pointer.
const Compare kOrders = compare<std::vector<Order>>(&json::dataListOf<Order>);
const Compare kContracts = compare<ContractsPage>(&ContractsPage::fromReply);

} // namespace

Q_DECLARE_METATYPE(Compare)

// Both ways a reply reaches a record (a parsed reply, a Json built by hand) give the same
// records and the same failures.
class ReplyPathsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameRecordsEitherWay_data()
    {
        QTest::addColumn<Compare>("read");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("fails");

        // Mixes escapes, plain non-ASCII text, an extra nested key, nulls and odd numbers. The id
        // 18446744073709551 is odd and above 2^53, so passing it through a double would change it.
        QTest::newRow("orders") << kOrders << QByteArray(R"({"data":[
            {"id":7,"order_number":"ORD-7","title":"Writer Pro","plan":null,
             "amount_label":"TZS 25,000","status":"rejected","can_cancel":true,
             "created_ago":"2 days ago","payment_instructions":"Pay to 555",
             "rejection_reason":"Zoë \u00e9t\u00e9 🚀","extra":{"deep":[1,2.5,null]},
             "payments":[{"id":1,"amount_label":"TZS 25,000","status":"pending"},{"id":2.9}],
             "delivery":{"type":"tool","state":"open","key":"K-1","file_name":"a.zip",
                         "download_url":"https:\/\/files.test/a.zip",
                         "expires_at":"2026-04-04T10:20:30.123456Z"}},
            {"id":18446744073709551,"delivery":null,"payments":null},
            {"id":-3.5,"title":"","can_cancel":1,
             "delivery":{"expires_at":"2026-04-04 10:20"}}]})")
                                << false;
        // The row does not say which value wins, just that both ways pick the same one.
        QTest::newRow("key given twice") << kOrders << QByteArray(R"({"data":[
            {"id":1,"status":"confirmed","title":"First","status":"rejected"}]})")
                                         << false;
        // A date that cannot be read does not fail the order.
        QTest::newRow("unreadable date") << kOrders << QByteArray(R"({"data":[{"id":1,
            "delivery":{"expires_at":"soon"}}]})")
                                         << false;
        // The first order is good; one bad payment in the second fails the whole list.
        QTest::newRow("payment without id")
            << kOrders << QByteArray(R"({"data":[{"id":1},{"id":2,"payments":[{"status":"x"}]}]})")
            << true;
        QTest::newRow("text of the wrong kind")
            << kOrders << QByteArray(R"({"data":[{"id":1,"delivery":{"key":5}}]})") << true;
        QTest::newRow("data not a list") << kOrders << QByteArray(R"({"data":{"id":1}})") << true;
        // This is one more than the largest signed 64-bit number.
        QTest::newRow("id out of range")
            << kOrders << QByteArray(R"({"data":[{"id":9223372036854775808}]})") << true;

        QTest::newRow("contracts with counts") << kContracts << QByteArray(R"({
            "data":[{"id":1,"contract_number":"C-1","basic_salary":1200000.5,"days_left":12.7},
                    {"id":2,"status":"active","staff":"Amina","end_date":null}],
            "meta":{"counts":{"active":3,"draft":1.9,"ended":0,"active":4},
                    "statuses":["draft",5,2.0,true],
                    "staff":[{"id":4,"name":"Amina","staff_number":"S-4"},{"id":5}]}})")
                                               << false;
        QTest::newRow("count of the wrong kind") << kContracts << QByteArray(R"({"data":[],
            "meta":{"counts":{"active":"3"}}})") << true;
    }

    void sameRecordsEitherWay()
    {
        QFETCH(Compare, read);
        QFETCH(QByteArray, reply);
        QFETCH(bool, fails);

        const JsonDocument parsed = json::parse(reply);
        const Json built = Json::parse(reply.cbegin(), reply.cend());
        // The readers get views, so both documents are kept in locals that outlive the call.
        const auto [same, failed] = read(parsed, built);
        QVERIFY(same);
        // Agreement alone would also pass if both ways wrongly failed, or wrongly accepted the
        // reply, so the result is compared with the row too.
        QCOMPARE(failed, fails);
    }
};

ZELQA_TEST(ReplyPathsTest);
#include "reply_paths_test.moc"
