/*
 * Table-driven tests of error logs, payment methods, gateways and subscriptions as read from JSON,
 * and of the reply wrappers around them. A row gives a reader's name, a JSON value and the
 * expected text; the reader parses the value and writes what it read as text, and the test
 * compares, with kFails standing for a JsonParseError. Two smaller tests need no JSON: one turns a
 * gateway's two flags into its badge, the other turns a gateway key into its description. No
 * request is sent and no repository object is created.
 */
#include "core/json.h"
#include "data/admin/admin_repository.h"
#include "data/admin/admin_system_repository.h"
#include "models/admin/admin_system.h"
#include "support/shown_values.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace admin_system_records_test {

using shown_values::kFails;
using shown_values::shown;

// Flags become words, so in the joined text they cannot be mistaken for the numbers beside them.
QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Writes the fields in the order of the vector. shown() keeps a missing value apart from an empty
// text: on//toggle/absent/no has an empty label and no value at all.
QString fieldsOf(const std::vector<GatewayField> &fields)
{
    QStringList written;
    for (const GatewayField &f : fields) {
        written << QStringList { f.key, f.label, f.type, shown(f.value), yesNo(f.isSet) }.join(
            u'/');
    }
    return u'[' + written.join(u',') + u']';
}

// Writes the pairs unsorted, so a result such as [3=Code,1=5] also proves that the reply's order
// was kept.
QString idNames(const IdNames &names)
{
    QStringList written;
    for (const auto &[id, name] : names) {
        written << QString::number(id) + u'=' + name;
    }
    return u'[' + written.join(u',') + u']';
}

// Each reader parses one record and writes every field as text, so one table covers them all
// and a key read under the wrong name shows.
using Reader = std::function<QString(const Json &)>;
// The readers "gateways", "page 2", "list" and "one" take a whole reply; the others take a bare
// record. The map is built on the first call and shared by the rows after it.
const std::map<QString, Reader> &systemReaders()
{
    static const std::map<QString, Reader> all {
        { "error row",
            [](const Json &o) -> QString {
                // occurrences is written without shown() because it has a value even when the key
                // is missing, namely 1. last_seen_ago is not written, so it can show only through
                // a failed parse.
                const ErrorLogRow r = ErrorLogRow::fromJson(o);
                return QStringList { QString::number(r.id), r.exception, r.message,
                    shown(r.location), QString::number(r.occurrences), yesNo(r.resolved) }
                    .join(u'|');
            } },
        { "error log",
            [](const Json &o) -> QString {
                // The nested user object is flattened into userName and userEmail, and either can
                // be absent alone. The id, first_seen and last_seen are not part of this text.
                const ErrorLogDetail r = ErrorLogDetail::fromJson(o);
                return QStringList { r.exception, r.message, shown(r.file), shown(r.line),
                    shown(r.url), shown(r.method), QString::number(r.occurrences), shown(r.trace),
                    yesNo(r.resolved), shown(r.resolvedBy), shown(r.userName), shown(r.userEmail) }
                    .join(u'|');
            } },
        { "method",
            [](const Json &o) -> QString {
                // sortOrder may be missing and so goes through shown(), unlike the id. The has_qr
                // key of the full sample has no place in this text.
                const AdminPaymentMethod r = AdminPaymentMethod::fromJson(o);
                return QStringList { QString::number(r.id), r.code, r.name, shown(r.description),
                    shown(r.accountNumber), shown(r.instructions), yesNo(r.enabled),
                    shown(r.sortOrder), shown(r.qrUrl) }
                    .join(u'|');
            } },
        { "gateway",
            [](const Json &o) -> QString {
                // shown() on callbackUrl is what separates an empty address, which prints nothing
                // between the bars, from a missing one, which prints "absent".
                const GatewaySetting r = GatewaySetting::fromJson(o);
                return QStringList { r.key, r.label, yesNo(r.ready), yesNo(r.enabled),
                    shown(r.callbackUrl), fieldsOf(r.fields) }
                    .join(u'|');
            } },
        { "gateways",
            [](const Json &reply) -> QString {
                QStringList keys;
                // json::object() demands an object first, so a bare list is refused before "data"
                // is looked up. Keys are enough here, since the "gateway" reader covers the rest
                // of each record.
                for (const GatewaySetting &g :
                    json::listOf<GatewaySetting>(json::object(reply), "data")) {
                    keys << g.key;
                }
                return u'[' + keys.join(u',') + u']';
            } },
        { "subscription",
            [](const Json &o) -> QString {
                // Fifteen parts in a fixed order; a part added in the middle shifts the expected
                // texts. customerName and product default to a dash and status to an empty text,
                // so these three never print "absent".
                const AdminSubscription r = AdminSubscription::fromJson(o);
                return QStringList { QString::number(r.id), shown(r.userId), shown(r.productId),
                    shown(r.planId), shown(r.device), shown(r.account), r.customerName, r.product,
                    shown(r.plan), r.status, shown(r.expiryDate), shown(r.daysRemaining),
                    shown(r.customerEmail), shown(r.orderNumber), shown(r.startDate) }
                    .join(u'|');
            } },
        { "page 2",
            [](const Json &reply) -> QString {
                // The 2 is the page asked for. It is the fallback when the reply has no meta, and
                // a current_page in the reply takes precedence over it.
                const AdminSubscriptionPage p = admin_system_data::subscriptionPage(reply, 2);
                QStringList ids;
                for (const AdminSubscription &s : p.data) {
                    ids << QString::number(s.id);
                }
                return QStringList { u'[' + ids.join(u',') + u']', QString::number(p.currentPage),
                    QString::number(p.lastPage), QString::number(p.totalCount()),
                    idNames(p.products), idNames(p.plans), u'[' + p.devices.join(u',') + u']' }
                    .join(u'|');
            } },
        { "list",
            [](const Json &reply) -> QString {
                QStringList ids;
                // Error rows merely serve as the element type; the rows using this reader test the
                // rules for the list under "data".
                for (const ErrorLogRow &r : admin_data::list<ErrorLogRow>(reply)) {
                    ids << QString::number(r.id);
                }
                return u'[' + ids.join(u',') + u']';
            } },
        { "one",
            [](const Json &reply) -> QString {
                // One field is enough, because both rows that use this reader expect a failure and
                // so never get as far as the text.
                return json::dataRecord<AdminSubscription>(reply).customerName;
            } },
    };
    return all;
}

} // namespace admin_system_records_test

using namespace admin_system_records_test;

class AdminSystemRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsReadTheServersReplies_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("expected");

        const Json id = { { "id", 7 } };
        // Sets a single key on a record that already has its id, so a failure points at that key.
        auto with = [&](const char *key, Json value) {
            Json record = id;
            record[key] = std::move(value);
            return record;
        };
        const Json gateway = { { "key", "azampay" } };
        // A gateway is identified by its key, not by an id, so it needs a base of its own; without
        // the key the parse would fail before the row could make its point.
        auto gatewayWith = [&](const char *key, Json value) {
            Json record = gateway;
            record[key] = std::move(value);
            return record;
        };
        // Json::array spells out a list of one field, where nested braces alone could be read as a
        // list or as an object.
        auto oneField = [&](Json field) { return gatewayWith("fields", Json::array({ field })); };

        // Error logs.
        QTest::newRow("error row: nothing but an id")
            << "error row" << id << "7|Error||absent|1|no";
        // Fractions are cut off, not rounded: the id 4.9 gives 4 and the count 3.7 gives 3.
        QTest::newRow("error row in full")
            << "error row"
            << Json { { "id", 4.9 }, { "exception", "TypeError" }, { "message", "Bad" },
                   { "location", "a.php:3" }, { "occurrences", 3.7 }, { "resolved", true },
                   { "last_seen_ago", "2 hours ago" } }
            << "4|TypeError|Bad|a.php:3|3|yes";
        // null is treated like a missing key, so the defaults Error and 1 appear again.
        QTest::newRow("error row: null exception and count")
            << "error row"
            << Json { { "id", 7 }, { "exception", nullptr }, { "occurrences", nullptr } }
            << "7|Error||absent|1|no";
        // The number 1 does not count as true, but it is no error either: the row reads as not
        // resolved.
        QTest::newRow("error row: 1 is not resolved")
            << "error row" << with("resolved", 1) << "7|Error||absent|1|no";
        // A field that the reader does not write still fails the whole record when its type is
        // wrong.
        QTest::newRow("error row: a number for last_seen_ago")
            << "error row" << with("last_seen_ago", 3) << kFails;
        QTest::newRow("error row: no id") << "error row" << Json { { "exception", "E" } } << kFails;
        // Digits inside a text are not converted; the id has to be a JSON number.
        QTest::newRow("error row: a text id") << "error row" << Json { { "id", "7" } } << kFails;
        // exception defaults to Error, message to an empty text and the count to 1, while file,
        // line, url, method and trace stay absent.
        QTest::newRow("error log: only an id") << "error log" << id
                                               << "Error||absent|absent|absent|absent|1|absent|no|"
                                                  "absent|absent|absent";
        // line is cut from 12.7 to 12. A null last_seen is accepted, and both parts of the user
        // come through.
        QTest::newRow("error log in full")
            << "error log"
            << Json { { "id", 7 }, { "exception", "QueryException" }, { "message", "Deadlock" },
                   { "file", "app/Order.php" }, { "line", 12.7 }, { "url", "https://x/api/o" },
                   { "method", "POST" }, { "occurrences", 12 }, { "trace", "#0 a\n#1 b" },
                   { "resolved", true }, { "resolved_by", "Juma" },
                   { "user", { { "name", "Amina" }, { "email", "a@x.org" } } },
                   { "first_seen", "2025-01-02T03:04:05" }, { "last_seen", nullptr } }
            << "QueryException|Deadlock|app/Order.php|12|https://x/api/o|POST|12|#0 a\n#1 b|"
               "yes|Juma|Amina|a@x.org";
        // The parts of the user are independent: the name is kept although the e-mail is missing.
        QTest::newRow("error log: a user without an e-mail")
            << "error log" << with("user", { { "name", "Amina" } })
            << "Error||absent|absent|absent|absent|1|absent|no|absent|Amina|absent";
        // A missing user is allowed, but a list in its place is refused.
        QTest::newRow("error log: a list for user")
            << "error log" << with("user", Json::array({ "Amina" })) << kFails;
        // Type checks reach into the nested object, so a bad name there fails the whole error log.
        QTest::newRow("error log: a number for a user's name")
            << "error log" << with("user", { { "name", 5 } }) << kFails;
        QTest::newRow("error log: a number for first_seen")
            << "error log" << with("first_seen", 5) << kFails;
        // A number with a fraction is accepted for line, a text is not, even one that looks like a
        // number.
        QTest::newRow("error log: a text line") << "error log" << with("line", "12") << kFails;
        QTest::newRow("error log: no id") << "error log" << Json { { "exception", "E" } } << kFails;

        // Manual payment methods.
        QTest::newRow("method: nothing but an id")
            << "method" << id << "7|||absent|absent|absent|no|absent|absent";
        // sort_order is cut like the other whole numbers, so 2.7 becomes 2.
        QTest::newRow("method in full")
            << "method"
            << Json { { "id", 3 }, { "code", "voda" }, { "name", "M-Pesa" },
                   { "description", "Mobile" }, { "account_number", "555 123" },
                   { "instructions", "Use the order number." }, { "enabled", true },
                   { "sort_order", 2.7 }, { "qr_url", "http://x/media/qr.png" },
                   { "has_qr", true } }
            << "3|voda|M-Pesa|Mobile|555 123|Use the order number.|yes|2|"
               "http://x/media/qr.png";
        // A value that is not a boolean leaves the method off without failing it. The next row
        // shows the same for the text "true", so neither can switch a method on.
        QTest::newRow("method: enabled 1 is off")
            << "method" << with("enabled", 1) << "7|||absent|absent|absent|no|absent|absent";
        QTest::newRow("method: enabled \"true\" is off")
            << "method" << with("enabled", "true") << "7|||absent|absent|absent|no|absent|absent";
        // A missing name is empty, but a number is not turned into one.
        QTest::newRow("method: a number for name") << "method" << with("name", 5) << kFails;
        QTest::newRow("method: a text sort order") << "method" << with("sort_order", "2") << kFails;

        // Gateways.
        QTest::newRow("gateway: nothing but a key")
            << "gateway" << gateway << "azampay||no|no|absent|[]";
        // The text and mode fields keep their values. The secret's value "leaked" is dropped on
        // reading, leaving is_set as the sign that one exists, and the toggle's true is dropped
        // too, so both print "absent".
        QTest::newRow("gateway in full")
            << "gateway"
            << Json { { "key", "paypal" }, { "label", "PayPal" }, { "ready", true },
                   { "enabled", true }, { "callback_url", "https://x/cb" },
                   { "fields",
                       { { { "key", "client_id" }, { "label", "Client ID" }, { "type", "text" },
                             { "value", "abc" } },
                           { { "key", "secret" }, { "label", "Secret" }, { "type", "secret" },
                               { "value", "leaked" }, { "is_set", true } },
                           { { "key", "mode" }, { "type", "mode" }, { "value", "live" } },
                           { { "key", "on" }, { "type", "toggle" }, { "value", true } } } } }
            << "paypal|PayPal|yes|yes|https://x/cb|[client_id/Client ID/text/abc/no,"
               "secret/Secret/secret/absent/yes,mode//mode/live/no,on//toggle/absent/no]";
        // A field without a type counts as text and therefore keeps its value.
        QTest::newRow("gateway: the kind defaults to text")
            << "gateway" << oneField({ { "key", "app" }, { "value", "Orlavane" } })
            << "azampay||no|no|absent|[app//text/Orlavane/no]";
        // The number 8080 becomes the text 8080 here, whereas a number for a gateway's label is
        // refused.
        QTest::newRow("gateway: a number kept as a text field's value")
            << "gateway" << oneField({ { "key", "port" }, { "value", 8080 } })
            << "azampay||no|no|absent|[port//text/8080/no]";
        // The kind is kept as sent but its value is dropped, so a kind the client does not know
        // reveals nothing in the text.
        QTest::newRow("gateway: an unknown kind keeps no value")
            << "gateway" << oneField({ { "key", "pin" }, { "type", "pin" }, { "value", "1234" } })
            << "azampay||no|no|absent|[pin//pin/absent/no]";
        // Present but empty is not the same as missing: nothing stands between the bars here,
        // while the null in the next row prints "absent".
        QTest::newRow("gateway: an empty callback address is present")
            << "gateway" << gatewayWith("callback_url", "") << "azampay||no|no||[]";
        QTest::newRow("gateway: a null callback address is absent")
            << "gateway" << gatewayWith("callback_url", nullptr) << "azampay||no|no|absent|[]";
        QTest::newRow("gateway: no key") << "gateway" << Json { { "label", "X" } } << kFails;
        QTest::newRow("gateway: a number for label")
            << "gateway" << gatewayWith("label", 5) << kFails;
        // ready is stricter than the enabled flag of a payment method: there the text "true" reads
        // as off, here it fails the parse.
        QTest::newRow("gateway: a text for ready")
            << "gateway" << gatewayWith("ready", "true") << kFails;
        // Without fields the list is empty, as in the row with nothing but a key, but an object in
        // its place is refused.
        QTest::newRow("gateway: fields not a list")
            << "gateway" << gatewayWith("fields", Json::object()) << kFails;
        // A field needs its own key, and one field without it fails the whole gateway.
        QTest::newRow("gateway: a field without key")
            << "gateway" << oneField({ { "type", "text" } }) << kFails;
        // A reply without "data" counts as no gateways rather than as an error.
        QTest::newRow("gateways: no data is none")
            << "gateways" << Json { { "message", "ok" } } << "[]";
        // The keys arrive as b, a and must stay so; sorting would give [a,b].
        QTest::newRow("gateways: in order")
            << "gateways" << Json { { "data", { { { "key", "b" } }, { { "key", "a" } } } } }
            << "[b,a]";
        // There is no partial result: the valid gateway b is lost along with the entry that lacks
        // a key.
        QTest::newRow("gateways: one bad gateway fails them all")
            << "gateways" << Json { { "data", { { { "key", "b" } }, { { "label", "a" } } } } }
            << kFails;
        QTest::newRow("gateways: a bare list") << "gateways" << Json::array() << kFails;

        // Subscriptions.
        QTest::newRow("subscription: only an id")
            << "subscription" << id
            << "7|absent|absent|absent|absent|absent|—|—|absent||absent|absent|absent|"
               "absent|absent";
        // user_id 7.0 and days_remaining 12.9 are both read as whole numbers, giving 7 and 12.
        QTest::newRow("subscription in full")
            << "subscription"
            << Json { { "id", 301 }, { "user_id", 7.0 }, { "product_id", 3 }, { "plan_id", 32 },
                   { "device", "Mac" }, { "account", "team@x.org" }, { "customer_name", "Amina" },
                   { "product", "Code Helper" }, { "plan", "Yearly" }, { "status", "active" },
                   { "expiry_date", "2026-01-05" }, { "days_remaining", 12.9 },
                   { "customer_email", "a@x.org" }, { "order_number", "ORD-1" },
                   { "start_date", "2025-01-05" } }
            << "301|7|3|32|Mac|team@x.org|Amina|Code Helper|Yearly|active|2026-01-05|12|"
               "a@x.org|ORD-1|2025-01-05";
        QTest::newRow("subscription: a number for device")
            << "subscription" << with("device", 5) << kFails;
        // Without meta the page asked for, 2, is used for both the current and the last page. The
        // total is 0 although two rows were read, so it is not counted from "data".
        QTest::newRow("page: no meta")
            << "page 2" << Json { { "data", { { { "id", 1 } }, { { "id", 2 } } } } }
            << "[1,2]|2|2|0|[]|[]|[]";
        // meta wins over the page asked for, so the current page is 1 and not 2. Names and devices
        // are lenient, turning the number 5 into text, and the plan id 32.0 reads as 32.
        QTest::newRow("page: meta in full")
            << "page 2"
            << Json { { "data", Json::array() },
                   { "meta",
                       { { "current_page", 1 }, { "last_page", 3 }, { "total", 9 },
                           { "products",
                               { { { "id", 3 }, { "name", "Code" } },
                                   { { "id", 1 }, { "name", 5 } } } },
                           { "plans", { { { "id", 32.0 }, { "name", "Yearly" } } } },
                           { "devices", { "Mac", 5 } } } } }
            << "[]|1|3|9|[3=Code,1=5]|[32=Yearly]|[Mac,5]";
        // Ids are stricter than names: the text "3" is not taken as the number 3, and the whole
        // page fails.
        QTest::newRow("page: a product without a numeric id")
            << "page 2"
            << Json { { "data", Json::array() },
                   { "meta", { { "products", { { { "id", "3" }, { "name", "Code" } } } } } } }
            << kFails;
        // A bad entry in meta is enough to fail the page, even though "data" itself can be read.
        QTest::newRow("page: a plan that is not an object")
            << "page 2" << Json { { "data", Json::array() }, { "meta", { { "plans", { 32 } } } } }
            << kFails;
        QTest::newRow("page: a row without an id")
            << "page 2" << Json { { "data", { { { "status", "active" } } } } } << kFails;

        // Reply shapes.
        QTest::newRow("list: empty") << "list" << Json { { "data", Json::array() } } << "[]";
        // null is not read as an empty list, so the empty row above and this one must not be
        // treated alike.
        QTest::newRow("list: null data") << "list" << Json { { "data", nullptr } } << kFails;
        // The element would be valid inside "data", but there is no fallback to a list at the top
        // level.
        QTest::newRow("list: a bare list") << "list" << Json::array({ id }) << kFails;
        // The first element is a valid row; the second still fails the whole list instead of being
        // skipped.
        QTest::newRow("list: a number as an element")
            << "list" << Json { { "data", { id, 5 } } } << kFails;
        // A subscription needs its id, so an empty object under "data" is refused rather than
        // filled with defaults.
        QTest::newRow("one: data without id")
            << "one" << Json { { "data", Json::object() } } << kFails;
        QTest::newRow("one: a list for data")
            << "one" << Json { { "data", Json::array() } } << kFails;
    }

    void recordsReadTheServersReplies()
    {
        QFETCH(QString, reader);
        QFETCH(Json, json);
        QFETCH(QString, expected);

        QString got;
        try {
            // A reader name missing from the map makes at() throw std::out_of_range, which the
            // catch below does not take, so a typing error in a row is not mistaken for a refused
            // reply.
            got = systemReaders().at(reader)(json);
        } catch (const JsonParseError &) {
            // The rows use the same constant, so a reply that should be refused but parses gives
            // its real text and a mismatch.
            got = kFails;
        }
        QCOMPARE(got, expected);
    }

    void theBadgeFollowsReadinessFirst_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("badge");

        // The four rows are the four pairs of flags. ready gives Live whatever enabled says;
        // enabled matters only when ready is false, where it decides between Missing keys and Off.
        QTest::newRow("ready and enabled") << true << true << "Live";
        QTest::newRow("ready alone") << true << false << "Live";
        QTest::newRow("enabled without keys") << false << true << "Missing keys";
        QTest::newRow("neither") << false << false << "Off";
    }

    void theBadgeFollowsReadinessFirst()
    {
        QFETCH(bool, ready);
        QFETCH(bool, enabled);
        QFETCH(QString, badge);

        // Built by hand and not parsed, so the badge rule is tested apart from the rules for
        // reading JSON.
        GatewaySetting gateway;
        gateway.ready = ready;
        gateway.enabled = enabled;
        QCOMPARE(readinessLabel(gateway.readiness()), badge);
    }

    void onlyKnownGatewaysAreDescribed_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("description");

        // These texts are compared in full, so a change to a description has to be made here as
        // well.
        QTest::newRow("azampay") << "azampay"
                                 << "M-Pesa, Mixx by Yas, Airtel, Halopesa, AzamPesa (USSD push)";
        QTest::newRow("clickpesa") << "clickpesa"
                                   << "All Tanzanian mobile money (USSD push)";
        QTest::newRow("clickpesa_card")
            << "clickpesa_card"
            << "Visa / Mastercard via ClickPesa, in USD. Uses the ClickPesa keys; needs "
               "ClickPesa KYC.";
        QTest::newRow("paypal") << "paypal"
                                << "PayPal balance or card, charged in USD";
        // A key without a description gives an empty text, not an error.
        QTest::newRow("another key") << "selcom"
                                     << "";
        // Keys are matched exactly: with capitals this is a different key from "paypal" and gets
        // no description.
        QTest::newRow("case matters") << "PayPal"
                                      << "";
    }

    void onlyKnownGatewaysAreDescribed()
    {
        QFETCH(QString, key);
        QFETCH(QString, description);
        // description() is called on the class with the key alone, so no gateway has to be built
        // or parsed first.
        QCOMPARE(GatewaySetting::description(key), description);
    }
};

// The include on the next line brings in the moc output for the Q_OBJECT class above and has to
// come after it.
ZELQA_TEST(AdminSystemRecordsTest);
#include "admin_system_records_test.moc"
