/*
 * Checks how asset JSON is parsed, what the repository sends and returns, and how asset values are
 * put into words, all without a window. The parsing tests fold a whole record into one line of
 * text, so a table row can state every field at once, and a refused reply becomes the marker
 * `kFails`. The repository tests run against the fake server in `TestApi`, where `runTask` runs a
 * call to its end before the recorded request is read. The display tests set one or two fields on
 * an otherwise default `AdminAsset`.
 */
#include "core/json.h"
#include "data/admin/admin_assets_repository.h"
#include "features/admin/assets/asset_display.h"
#include "support/run_task.h"
#include "support/shown_values.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>

namespace admin_assets_data_test {

using shown_values::kFails;
using shown_values::shown;

// Joins the pairs in the order they are held, so the expected text checks the order of the labels
// too.
QString labels(const AdminAssetLabels &map)
{
    QStringList pairs;
    for (const auto &[key, label] : map) {
        pairs << key + u'=' + label;
    }
    return pairs.join(u',');
}

/// The fields of an asset that have a rule of their own, as one line.
QString summary(const Json &json)
{
    // Only `JsonParseError` counts as a refusal. Another kind of exception is not caught here and
    // so cannot pass for an expected failure.
    try {
        const AdminAsset a = AdminAsset::fromJson(json);
        // The order is name, category, its label, state, cycle, currency, vendor, purchase date,
        // days left, cost, renewal flag, responsible id and right to renew. An empty text leaves
        // nothing between two bars, while a missing optional reads "absent".
        return QStringList { a.name, a.category, a.categoryLabel, a.state, a.billingCycle,
            a.currency, shown(a.vendor), shown(a.purchasedAt), shown(a.daysLeft),
            a.cost ? QString::number(*a.cost) : QStringLiteral("absent"),
            a.autoRenew ? "renews" : "-", shown(a.responsibleId), a.canRenew ? "can renew" : "-" }
            .join(u'|');
    } catch (const JsonParseError &) {
        return kFails;
    }
}

/// A list page as one line: pages, counts, categories and the manage flag.
QString pageSummary(const Json &reply)
{
    try {
        // The 3 is the page that was asked for. It is what the page numbers fall back to when the
        // reply does not give them, hence the "3/3" in the table.
        const AdminAssetPage page = AdminAssetPage::fromReply(reply, 3);
        QStringList counts;
        for (const auto &[state, count] : page.counts) {
            counts << state + u'=' + QString::number(count);
        }
        // The last three texts go in through a single `arg` call, so a percent sign within a label
        // cannot be taken for a place marker.
        return QStringLiteral("%1 rows %2/%3 [%4] [%5] %6")
            .arg(page.data.size())
            .arg(page.currentPage)
            .arg(page.lastPage)
            .arg(counts.join(u','), labels(page.categories), page.canManage ? "manage" : "view");
    } catch (const JsonParseError &) {
        return kFails;
    }
}

// The separators are written even around empty parts, so empty options give " |  | " and not an
// empty text.
QString optionsSummary(const Json &json)
{
    try {
        const AdminAssetOptions options = AdminAssetOptions::fromJson(json);
        QStringList admins;
        for (const auto &[id, label] : options.admins) {
            admins << QString::number(id) + u'=' + label;
        }
        return labels(options.categories) + QStringLiteral(" | ") + labels(options.cycles)
            + QStringLiteral(" | ") + admins.join(u',');
    } catch (const JsonParseError &) {
        return kFails;
    }
}

// Leaves every other field at its default, so the wording under test can depend on the number of
// days alone.
AdminAsset withDaysLeft(std::optional<qint64> days)
{
    AdminAsset asset;
    asset.daysLeft = days;
    return asset;
}

} // namespace admin_assets_data_test

using namespace admin_assets_data_test;

// Each test slot runs once for every row of its `_data` slot and compares one line of text, so a
// new case usually needs only a new row.
class AdminAssetsDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void assetRecord_data()
    {
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("expected");
        // Shows the defaults: category `other`, state `no_expiry`, cycle `yearly` and currency
        // `TZS`. Name and category label are empty, and the optional fields are absent.
        QTest::newRow("only id") << Json { { "id", 4 } }
                                 << "|other||no_expiry|yearly|TZS|absent|absent|absent|absent|-|"
                                    "absent|-";
        // Whole-number fields drop their fraction towards zero, so -3.7 days becomes -3 and not
        // -4, and an id of 4.8 is accepted. An empty vendor stays an empty text and does not turn
        // into "absent".
        QTest::newRow("sent") << Json { { "id", 4.8 }, { "name", "vantiro.co.tz" },
            { "category", "domain" }, { "category_label", "Domain" }, { "state", "soon" },
            { "billing_cycle", "monthly" }, { "currency", "USD" }, { "vendor", "" },
            { "purchased_at", "last spring" }, { "days_left", -3.7 }, { "cost", 12 },
            { "auto_renew", true }, { "responsible_id", 8.0 }, { "can_renew", true } }
                              << "vantiro.co.tz|domain|Domain|soon|monthly|USD||last spring|-3|12|"
                                 "renews|8|can renew";
        // A key sent as null gives the same result as a key left out, for fields with a default
        // and for optional ones.
        QTest::newRow("nulls take the defaults") << Json {
            { "id", 4 }, { "state", nullptr }, { "currency", nullptr }, { "cost", nullptr }
        } << "|other||no_expiry|yearly|TZS|absent|absent|absent|absent|-|absent|-";
        // The flags are lenient: 1 and "yes" are read as false and do not make the record fail,
        // unlike a wrong type in a text or number field.
        QTest::newRow("flags only for true")
            << Json { { "id", 4 }, { "auto_renew", 1 }, { "can_renew", "yes" } }
            << "|other||no_expiry|yearly|TZS|absent|absent|absent|"
               "absent|-|absent|-";
        QTest::newRow("a number where text belongs")
            << Json { { "id", 4 }, { "name", 5 } } << kFails;
        QTest::newRow("text where a number belongs")
            << Json { { "id", 4 }, { "cost", "12" } } << kFails;
        // The id is the one field here without a default, so a record that lacks it is refused
        // even when the rest is fine.
        QTest::newRow("no id") << Json { { "name", "x" } } << kFails;
    }

    void assetRecord()
    {
        QFETCH(Json, json);
        QFETCH(QString, expected);
        QCOMPARE(summary(json), expected);
    }

    void listPage_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("expected");
        // The outer braces make this an array holding one row object, which is the shape `data`
        // needs.
        const Json rows = { { { "id", 1 } } };
        QTest::newRow("no meta") << Json { { "data", rows } } << "1 rows 3/3 [] [] view";
        QTest::newRow("null meta")
            << Json { { "data", rows }, { "meta", nullptr } } << "1 rows 3/3 [] [] view";
        // Counts keep the order they were sent in, with null read as 0 and 3.9 cut to 3. Labels
        // that are not text are turned into it, so 7 reads "7" and null reads "null". The `total`
        // is not used.
        QTest::newRow("counts, categories, manage") << Json {
            { "data", rows },
            { "meta",
                { { "current_page", 1 }, { "last_page", 2 }, { "total", 12 },
                    { "counts", { { "all", 12 }, { "soon", nullptr }, { "expired", 3.9 } } },
                    { "categories", { { "domain", "Domain" }, { "7", 7 }, { "x", nullptr } } },
                    { "can_manage", true } } }
        } << "1 rows 1/2 [all=12,soon=0,expired=3] [domain=Domain,7=7,x=null] manage";
        QTest::newRow("manage only for true")
            << Json { { "data", rows }, { "meta", { { "can_manage", 1 } } } }
            << "1 rows 3/3 [] [] view";
        // `categories` has to map keys to labels. A list has no keys, so the whole page is refused
        // instead of being read without categories.
        QTest::newRow("categories as a list")
            << Json { { "data", rows }, { "meta", { { "categories", { "domain" } } } } } << kFails;
        QTest::newRow("a count of text")
            << Json { { "data", rows }, { "meta", { { "counts", { { "all", "12" } } } } } }
            << kFails;
        // `meta` may be missing, but `data` may not: a reply without rows is an error and not an
        // empty page.
        QTest::newRow("no rows") << Json { { "meta", Json::object() } } << kFails;
    }

    void listPage()
    {
        QFETCH(Json, reply);
        QFETCH(QString, expected);
        QCOMPARE(pageSummary(reply), expected);
    }

    void options_data()
    {
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << Json::object() << " |  | ";
        // A job title goes in brackets after the name. An empty title counts as none, so "Rehema"
        // gets no empty brackets, and an id of 13.0 reads as 13.
        QTest::newRow("full") << Json { { "categories",
                                            { { "domain", "Domain" }, { "hosting", "Hosting" } } },
            { "cycles", { { "yearly", "Yearly" } } },
            { "admins",
                { { { "id", 8 }, { "name", "Juma" }, { "job_title", "Operations" } },
                    { { "id", 13.0 }, { "name", "Rehema" }, { "job_title", "" } },
                    { { "id", 14 }, { "name", "Omari" } } } } }
                              << "domain=Domain,hosting=Hosting | yearly=Yearly | "
                                 "8=Juma (Operations),13=Rehema,14=Omari";
        // Unlike a label, an id is not converted: "8" as text is refused, and one such admin fails
        // the whole reply.
        QTest::newRow("admin without numeric id")
            << Json { { "admins", { { { "id", "8" }, { "name", "Juma" } } } } } << kFails;
        QTest::newRow("cycles as a list") << Json { { "cycles", { "yearly" } } } << kFails;
    }

    void options()
    {
        QFETCH(Json, json);
        QFETCH(QString, expected);
        QCOMPARE(optionsSummary(json), expected);
    }

    // Status and page are in every query, with category and search between them only when they are
    // given. An empty search leaves `q` out.
    void listQuery_data()
    {
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << std::optional<QString>() << ""
                               << "status=soon&page=2";
        QTest::newRow("category") << std::optional<QString>("domain") << ""
                                  << "status=soon&category=domain&page=2";
        // The blanks around the text are sent as they are, so trimming is up to the caller.
        QTest::newRow("search, untrimmed") << std::optional<QString>() << " kilima "
                                           << "status=soon&q= kilima &page=2";
        QTest::newRow("both") << std::optional<QString>("hosting") << "vps"
                              << "status=soon&category=hosting&q=vps&page=2";
    }

    void listQuery()
    {
        QFETCH(std::optional<QString>, category);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        TestApi api;
        api.server.on(QStringLiteral("GET"), QStringLiteral("/admin/assets"),
            FakeReply::json({ { "data", Json::array() } }));
        AdminAssetsRepository repository(api.client);
        // The page that comes back is ignored; the call is made only for the request it leaves
        // behind on the server.
        runTask(repository.assets(QStringLiteral("soon"), category, search, 2));
        QStringList pairs;
        // Built from the decoded pairs, so the expected text holds plain blanks and not their
        // escaped form, and the order of the parameters is still checked.
        for (const auto &[key, value] : api.server.lastRequest().query) {
            pairs << key + u'=' + value;
        }
        QCOMPARE(pairs.join(u'&'), expected);
    }

    // A reply with a message gives that message. A missing or null one, an empty body and a reply
    // that is a list all give "Done." and are no error.
    void writesGiveTheMessage_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("renew, message")
            << "renew" << FakeReply::json({ { "message", "Renewed." } }) << "Renewed.";
        QTest::newRow("renew, none") << "renew" << FakeReply::json(Json::object()) << "Done.";
        QTest::newRow("delete, empty reply") << "delete" << FakeReply::empty() << "Done.";
        QTest::newRow("delete, null message")
            << "delete" << FakeReply::json({ { "message", nullptr } }) << "Done.";
        QTest::newRow("create, a list") << "create" << FakeReply::json(Json::array()) << "Done.";
        QTest::newRow("update") << "update" << FakeReply::json({ { "message", "Asset saved." } })
                                << "Asset saved.";
    }

    void writesGiveTheMessage()
    {
        QFETCH(QString, operation);
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        TestApi api;
        // `*` takes every method, so a wrong method would still get its reply here. Each row uses
        // just one of the three paths.
        api.server.on(QStringLiteral("*"), QStringLiteral("/admin/assets"), reply);
        api.server.on(QStringLiteral("*"), QStringLiteral("/admin/assets/5"), reply);
        api.server.on(QStringLiteral("*"), QStringLiteral("/admin/assets/5/renew"), reply);
        AdminAssetsRepository repository(api.client);
        const AdminAssetBody body { .name = QStringLiteral("x"), .cost = 1500.0 };
        QString got;
        if (operation == QLatin1String("renew")) {
            got = runTask(repository.renew(5));
        } else if (operation == QLatin1String("delete")) {
            got = runTask(repository.remove(5));
        } else if (operation == QLatin1String("create")) {
            // Create and update share one body. A row with an operation not named in these
            // branches would run as an update.
            got = runTask(repository.create(body));
        } else {
            got = runTask(repository.update(5, body));
        }
        QCOMPARE(got, message);
        const RecordedRequest sent = api.server.lastRequest();
        // Renewing and deleting say everything in the path, so their body has to be empty.
        if (operation == QLatin1String("renew") || operation == QLatin1String("delete")) {
            QVERIFY(sent.body.isEmpty());
            QCOMPARE(sent.path,
                operation == QLatin1String("renew") ? QStringLiteral("/admin/assets/5/renew")
                                                    : QStringLiteral("/admin/assets/5"));
        } else {
            QCOMPARE(sent.json()["cost"], Json(1500));
            // Comparing JSON values cannot tell 1500.0 from 1500, so the raw text is searched. The
            // comma in the pattern rules out "1500.0", and since a body opens with a brace, a
            // match is always past position 0.
            QCOMPARE(QString::fromUtf8(sent.body).indexOf(u"\"cost\":1500,") > 0, true);
        }
    }

    // Negative days lie in the past and are shown without the sign, so -3 gives "3 days ago". Both
    // -1 and 1 take the singular, 0 is today, and no value at all means the asset never ends.
    void ends_data()
    {
        QTest::addColumn<std::optional<qint64>>("days");
        QTest::addColumn<QString>("expected");
        QTest::newRow("-3") << std::optional<qint64>(-3) << "Ended 3 days ago";
        QTest::newRow("-1") << std::optional<qint64>(-1) << "Ended 1 day ago";
        QTest::newRow("0") << std::optional<qint64>(0) << "Ends today";
        QTest::newRow("1") << std::optional<qint64>(1) << "Ends in 1 day";
        QTest::newRow("30") << std::optional<qint64>(30) << "Ends in 30 days";
        QTest::newRow("absent") << std::optional<qint64>() << "Never ends";
    }

    void ends()
    {
        QFETCH(std::optional<qint64>, days);
        QFETCH(QString, expected);
        QCOMPARE(asset_display::ends(withDaysLeft(days)), expected);
    }

    // TZS is rounded to whole units, so 999.5 becomes 1,000; other codes get two decimals, so
    // 1234567.891 becomes 1,234,567.89. The code is compared exactly, which is why "tzs" falls
    // under the second rule.
    void cost_data()
    {
        QTest::addColumn<std::optional<double>>("cost");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("expected");
        QTest::newRow("TZS") << std::optional(1250000.0) << "TZS"
                             << "TZS 1,250,000";
        QTest::newRow("TZS rounds") << std::optional(999.5) << "TZS"
                                    << "TZS 1,000";
        QTest::newRow("USD") << std::optional(12.5) << "USD"
                             << "USD 12.50";
        QTest::newRow("USD grouped") << std::optional(1234567.891) << "USD"
                                     << "USD 1,234,567.89";
        QTest::newRow("tzs is not TZS") << std::optional(1500.0) << "tzs"
                                        << "tzs 1,500.00";
        QTest::newRow("none") << std::optional<double>() << "TZS"
                              << "—";
    }

    // Only cost and currency are set. Without a cost the currency is not shown either, just the
    // dash.
    void cost()
    {
        QFETCH(std::optional<double>, cost);
        QFETCH(QString, currency);
        QFETCH(QString, expected);
        AdminAsset asset;
        asset.cost = cost;
        asset.currency = currency;
        QCOMPARE(asset_display::cost(asset), expected);
    }

    // 23:30 UTC on 4 March is already 5 March in a zone three hours ahead, yet the day shown stays
    // the 4th. Text that is no date is shown unchanged, and a missing one becomes a dash.
    void day_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << std::optional<QString>("2026-03-04") << "4 Mar 2026";
        // The date as written, whatever the zone.
        QTest::newRow("date-time")
            << std::optional<QString>("2026-03-04T23:30:00Z") << "4 Mar 2026";
        QTest::newRow("unreadable") << std::optional<QString>("next Friday") << "next Friday";
        QTest::newRow("absent") << std::optional<QString>() << "—";
    }

    void day()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, expected);
        QCOMPARE(asset_display::day(text), expected);
    }
};

ZELQA_TEST(AdminAssetsDataTest);
#include "admin_assets_data_test.moc"
