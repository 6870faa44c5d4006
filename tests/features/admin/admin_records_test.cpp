/*
 * Checks how admin records are parsed from JSON, with one table for all record types. A row names
 * a reader, gives it a JSON value and states the expected text; the reader parses the record and
 * joins the fields under test with "|". A parse error becomes the marker `kFails`, so rows that
 * must be refused fit the same table. The rows together pin down the defaults for missing fields,
 * the conversion of numbers and the inputs that make a whole record fail.
 */
#include "core/json.h"
#include "data/admin/admin_repository.h"
#include "models/admin/admin.h"
#include "support/shown_values.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace admin_records_test {

using shown_values::kFails;
using shown_values::shown;

// Adds an overload for counts to the `shown` functions brought in above. Pairs come out in the
// map's own order, as in "{paid=2,active=1}", and an empty map gives "{}", so the rows can check
// order as well as content.
QString shown(const CountMap &counts)
{
    QStringList pairs;
    for (const auto &[name, count] : counts) {
        pairs << name + u'=' + QString::number(count);
    }
    return u'{' + pairs.join(u',') + u'}';
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Each reader parses one record and writes what a row checks as text, so one table covers
// every record.
using Reader = std::function<QString(const Json &)>;
// The map is built on the first call and shared afterwards. The order of fields in each reader's
// list is the order in the expected texts, so a field added to a reader changes every row that
// uses it.
const std::map<QString, Reader> &readers()
{
    static const std::map<QString, Reader> all {
        { "page",
            [](const Json &reply) -> QString {
                // The 2 is the page asked for, which shows up in the result when the reply gives
                // no current page.
                const AdminList<AdminOrder> page = admin_data::page<AdminOrder>(reply, 2);
                return QStringList { QString::number(page.data.size()),
                    QString::number(page.currentPage), QString::number(page.lastPage),
                    shown(page.total), yesNo(page.hasMore()) }
                    .join(u'|');
            } },
        { "order",
            [](const Json &o) -> QString {
                const AdminOrder r = AdminOrder::fromJson(o);
                return QStringList { QString::number(r.id), r.title, r.customerName, r.status.text,
                    shown(r.email), yesNo(r.isRenewal), yesNo(r.wasRenewed), yesNo(r.isConfirmed()),
                    QString::number(r.payments.size()) }
                    .join(u'|');
            } },
        { "payment",
            [](const Json &o) -> QString {
                const AdminPayment r = AdminPayment::fromJson(o);
                QStringList proofs;
                for (const AdminProof &proof : r.proofs) {
                    // A proof reads as path, colon, caption; one without a caption gives
                    // "/p/1:absent".
                    proofs << proof.path + u':' + shown(proof.caption);
                }
                return QStringList { r.title, r.customerName, r.status, yesNo(r.isPending()),
                    shown(r.email), shown(r.orderNumber), proofs.join(u',') }
                    .join(u'|');
            } },
        { "reports",
            [](const Json &o) -> QString {
                const AdminReports r = AdminReports::fromJson(o);
                QStringList stats;
                for (const AdminStat &stat : r.metrics) {
                    stats << stat.label + u'=' + stat.value;
                }
                QStringList products;
                for (const AdminProductStat &p : r.products) {
                    products << p.name + u'/' + QString::number(p.orders);
                }
                QStringList bars;
                for (const AdminOrdersPoint &p : r.orders) {
                    // The counts follow the label directly, as in "Jan{paid=2,active=1}".
                    bars << p.label + shown(p.byStatus);
                }
                return QStringList { QString::number(r.months), QString::number(r.totalRevenue),
                    QString::number(r.totalOrders), stats.join(u','), products.join(u','),
                    bars.join(u','), shown(r.subscriptions), shown(r.accounts) }
                    .join(u'|');
            } },
        { "user",
            [](const Json &o) -> QString {
                const AdminUser r = AdminUser::fromJson(o);
                QStringList subscriptions;
                for (const AdminUserSubscription &s : r.subscriptions) {
                    // Empty parts leave their slashes in place, so a missing status reads as
                    // "product//date".
                    subscriptions << s.product + u'/' + s.status + u'/' + shown(s.endsAt);
                }
                return QStringList { r.name, r.status, yesNo(r.isAdmin), yesNo(r.isSuspended()),
                    QString::number(r.ordersCount), shown(r.role), subscriptions.join(u','),
                    QString::number(r.orders.size()) }
                    .join(u'|');
            } },
    };
    return all;
}

} // namespace admin_records_test

using namespace admin_records_test;

class AdminRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsReadTheServersReplies_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("expected");

        // The smallest order that parses. It also serves as a list entry below and, in one row, as
        // an object where a list is required.
        const Json order = { { "id", 7 } };
        const Json noRows = { { "data", Json::array() } };
        auto withMeta = [&](Json meta) {
            // Works on a copy, so `noRows` stays without meta for the next row.
            Json reply = noRows;
            reply["meta"] = std::move(meta);
            return reply;
        };
        // The inner braces around `order` make a list of one. Both page numbers fall back to the 2
        // asked for, so there is no further page, and the total is absent rather than 0.
        QTest::newRow("page without meta: the page asked for, nothing more")
            << "page" << Json { { "data", { order } } } << "1|2|2|absent|no";
        // Page 1 of 3 has more to come even though the list is empty: the answer follows the page
        // numbers, not the rows.
        QTest::newRow("page with meta")
            << "page" << withMeta({ { "current_page", 1 }, { "last_page", 3 }, { "total", 41 } })
            << "0|1|3|41|yes";
        // Fractions are cut off, not rounded: 3.9 becomes page 3, and 2 of 3 still leaves more.
        QTest::newRow("page with a real current page")
            << "page" << withMeta({ { "current_page", 2.0 }, { "last_page", 3.9 } })
            << "0|2|3|absent|yes";
        QTest::newRow("page with a null meta") << "page" << withMeta(nullptr) << "0|2|2|absent|no";
        // Text is not converted to a number, even when it holds digits.
        QTest::newRow("page with text for a number")
            << "page" << withMeta({ { "last_page", "3" } }) << kFails;
        QTest::newRow("page without a data list") << "page" << Json { { "data", order } } << kFails;

        QTest::newRow("order with nothing but an id")
            << "order" << order << "7|Order|—|pending|absent|no|no|no|0";
        // The id 7.9 is cut to 7. The number 1 does not count as true, so `is_renewal` gives "no",
        // while a real `true` gives "yes". A customer with an email but no name keeps the dash.
        QTest::newRow("order, a real id, 1 for true")
            << "order"
            << Json { { "id", 7.9 }, { "is_renewal", 1 }, { "was_renewed", true },
                   { "status", "confirmed" }, { "customer", { { "email", "amina@example.com" } } },
                   { "payments", { { { "id", 1 }, { "method", "M-Pesa" } } } } }
            << "7|Order|—|confirmed|amina@example.com|no|yes|yes|1";
        QTest::newRow("order: a paid one is not confirmed")
            << "order" << Json { { "id", 7 }, { "status", "paid" }, { "is_renewal", true } }
            << "7|Order|—|paid|absent|yes|no|no|0";
        QTest::newRow("order: an unknown status kept as sent")
            << "order" << Json { { "id", 7 }, { "status", "on_hold" } }
            << "7|Order|—|on_hold|absent|no|no|no|0";
        // A bad entry in a nested list fails the whole order; it is not skipped.
        QTest::newRow("order: a payment line without id")
            << "order" << Json { { "id", 7 }, { "payments", { { { "method", "Card" } } } } }
            << kFails;
        QTest::newRow("order: text id") << "order" << Json { { "id", "7" } } << kFails;
        QTest::newRow("order: number for text")
            << "order" << Json { { "id", 7 }, { "title", 5 } } << kFails;

        // A missing status reads as pending, so `isPending` is "yes". The text ends in "|" because
        // the list of proofs is empty.
        QTest::newRow("payment with nothing but an id")
            << "payment" << Json { { "id", 3 } } << "Payment|—|pending|yes|absent|absent|";
        // The order number and the email come from nested objects. The first proof lacks a caption
        // and the second a path, hence "/p/1:absent" and ":b".
        QTest::newRow("payment with its objects")
            << "payment"
            << Json { { "id", 3 }, { "status", "approved" },
                   { "customer", { { "email", "a@example.com" } } },
                   { "order", { { "order_number", "ORD-1" } } },
                   { "proofs",
                       { { { "id", 1 }, { "path", "/p/1" } },
                           { { "id", 2 }, { "caption", "b" } } } } }
            << "Payment|—|approved|no|a@example.com|ORD-1|/p/1:absent,:b";
        QTest::newRow("payment: a proof without id")
            << "payment" << Json { { "id", 3 }, { "proofs", { { { "path", "/p" } } } } } << kFails;

        // Without any data the period is 6 months, the totals are 0 and the count maps are empty;
        // an empty object is not an error.
        QTest::newRow("reports: empty reply") << "reports" << Json::object() << "6|0|0||||{}|{}";
        // "paid" stays before "active" and "expired" before "active", so sorting the keys anywhere
        // on the way would break this row. A metric's number 12 becomes text, a missing value
        // becomes an empty text, a product without a name gets a dash, and 20.7 members are cut to
        // 20.
        QTest::newRow("reports: values kept in the server's order")
            << "reports"
            << Json { { "months", 12 }, { "totals", { { "revenue", 1500.5 }, { "orders", 9.0 } } },
                   { "metrics",
                       { { { "label", "Orders" }, { "value", 12 } },
                           { { "label", "Share" }, { "value", "5%" } }, { { "label", "None" } } } },
                   { "products", { { { "orders", 2 } } } },
                   { "orders",
                       { { { "label", "Jan" },
                           { "by_status", { { "paid", 2 }, { "active", 1 } } } } } },
                   { "subscriptions", { { "expired", 3 }, { "active", 12 } } },
                   { "accounts", { { "members", 20.7 } } } }
            << "12|1500.5|9|Orders=12,Share=5%,None=|—/2|Jan{paid=2,active=1}|"
               "{expired=3,active=12}|{members=20}";
        // A null count is refused rather than read as 0 or left out.
        QTest::newRow("reports: a null count fails the whole")
            << "reports" << Json { { "subscriptions", { { "active", nullptr } } } } << kFails;
        QTest::newRow("reports: a null count in a bar")
            << "reports" << Json { { "orders", { { { "by_status", { { "paid", nullptr } } } } } } }
            << kFails;

        // A missing name stays empty here, unlike the dash an order shows for its customer.
        QTest::newRow("user with nothing but an id")
            << "user" << Json { { "id", 1 } } << "|active|no|no|0|absent||0";
        // The admin flag needs a real `true`; the number 1 leaves the user without it.
        QTest::newRow("user: 1 is not the admin flag")
            << "user"
            << Json { { "id", 1 }, { "name", "Juma" }, { "is_admin", 1 },
                   { "status", "suspended" } }
            << "Juma|suspended|no|yes|0|absent||0";
        // Each subscription lacks something else: the first has no product or end date and gives
        // "—/active/absent", the second has no status and gives an empty middle part. The count
        // 4.0 reads as 4.
        QTest::newRow("user detail")
            << "user"
            << Json { { "id", 1 }, { "is_admin", true }, { "orders_count", 4.0 },
                   { "role", "Support" },
                   { "subscriptions",
                       { { { "status", "active" } },
                           { { "product", "Code Helper" }, { "ends_at", "2025-01-31" } } } },
                   { "orders", { order } } }
            << "|active|yes|no|4|Support|—/active/absent,Code Helper//2025-01-31|1";
    }

    void recordsReadTheServersReplies()
    {
        QFETCH(QString, reader);
        QFETCH(Json, json);
        QFETCH(QString, expected);
        QString got;
        try {
            // A misspelt reader name makes `at` throw `std::out_of_range`, which is not caught
            // below, so it cannot pass for an expected parse failure.
            got = readers().at(reader)(json);
        } catch (const JsonParseError &) {
            got = kFails;
        }
        QCOMPARE(got, expected);
    }
};

ZELQA_TEST(AdminRecordsTest);
#include "admin_records_test.moc"
