/*
 * Checks how the admin catalogue's records are read from JSON, both in full and with missing, null
 * or mistyped keys. A row names a reader, gives it a JSON value and states the text it should
 * produce. The reader parses the value and joins the fields into one line, while a parse error
 * becomes the marker kFails, so good and bad input share one comparison. The order of the fields
 * in a reader therefore has to match the order in the expected texts.
 */
#include "core/json.h"
#include "data/admin/admin_repository.h"
#include "models/admin/admin_catalogue.h"
#include "support/shown_values.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace admin_catalogue_records_test {

using shown_values::kFails;
using shown_values::shown;

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Uses Qt's default of six significant digits: 45000.5 is written in full, but 1234567 would
// become "1.23457e+06". Prices in the rows have to fit within that.
QString number(double value)
{
    return QString::number(value);
}

// Writes plans as "[a/b/...,a/b/...]", with slashes between fields and commas between plans. An
// empty list gives "[]", and an empty field leaves two slashes side by side, as in "12//absent".
QString plans(const std::vector<CatPlan> &all)
{
    QStringList written;
    for (const CatPlan &p : all) {
        written << QStringList { QString::number(p.id), p.name, shown(p.description),
            p.durationType, shown(p.durationDays), p.durationLabel, number(p.price), p.priceLabel,
            p.status }
                       .join(u'/');
    }
    return u'[' + written.join(u',') + u']';
}

// Each reader parses one record and writes every field as text, so one table covers them all
// and a key read under the wrong name shows.
using Reader = std::function<QString(const Json &)>;
// The map is built once, on the first call, and shared by all rows. Its keys are the names used in
// the "reader" column.
const std::map<QString, Reader> &readers()
{
    static const std::map<QString, Reader> all {
        { "product",
            [](const Json &o) -> QString {
                const CatProduct r = CatProduct::fromJson(o);
                return QStringList { QString::number(r.id), r.name, r.type, r.priceLabel, r.status,
                    QString::number(r.plansCount), QString::number(r.ordersCount),
                    yesNo(r.isFeatured) }
                    .join(u'|');
            } },
        { "product detail",
            [](const Json &o) -> QString {
                // The installer's name comes first although the reply nests it under its own key,
                // so the expected line starts with "absent" or a file name.
                const CatProductDetail r = CatProductDetail::fromJson(o);
                return QStringList { shown(r.installerName), QString::number(r.id), r.name,
                    shown(r.description), u'[' + r.features.join(u',') + u']', number(r.price),
                    r.type, r.status, yesNo(r.isFeatured), shown(r.softwareVersion),
                    shown(r.softwareKey), shown(r.imageUrl), plans(r.plans) }
                    .join(u'|');
            } },
        { "installer",
            [](const Json &o) -> QString {
                // Shows a single field, so the rows about stored files need not spell out the rest
                // of the record.
                return shown(CatProductDetail::fromJson(o).installerName);
            } },
        { "plan", [](const Json &o) -> QString { return plans({ CatPlan::fromJson(o) }); } },
        { "tool",
            [](const Json &o) -> QString {
                const CatTool r = CatTool::fromJson(o);
                return QStringList { QString::number(r.id), r.name, r.priceLabel, r.status,
                    QString::number(r.ordersCount), shown(r.version), yesNo(r.isFeatured) }
                    .join(u'|');
            } },
        { "tool detail",
            [](const Json &o) -> QString {
                const CatToolDetail r = CatToolDetail::fromJson(o);
                return QStringList { shown(r.installerName), QString::number(r.id), r.name,
                    shown(r.description), shown(r.version), shown(r.licenseKey), number(r.price),
                    r.status, yesNo(r.isFeatured), shown(r.imageUrl) }
                    .join(u'|');
            } },
        { "tool file",
            [](const Json &o) -> QString {
                return shown(CatToolDetail::fromJson(o).installerName);
            } },
        { "scholarship",
            [](const Json &o) -> QString {
                const CatScholarship r = CatScholarship::fromJson(o);
                return QStringList { QString::number(r.id), r.title, shown(r.country), r.status,
                    shown(r.deadline), yesNo(r.isExpired), yesNo(r.isFeatured) }
                    .join(u'|');
            } },
        { "scholarship detail",
            [](const Json &o) -> QString {
                const CatScholarshipDetail r = CatScholarshipDetail::fromJson(o);
                return QStringList { QString::number(r.id), r.title, shown(r.country),
                    shown(r.description), shown(r.deadline), shown(r.applyUrl), r.status,
                    yesNo(r.isFeatured), shown(r.imageUrl) }
                    .join(u'|');
            } },
        { "list",
            [](const Json &reply) -> QString {
                QStringList names;
                // Walks the parsed list in the order it was returned, so the text also shows
                // whether the reply's order was kept.
                for (const CatProduct &p : admin_data::list<CatProduct>(reply)) {
                    names << p.name;
                }
                return u'[' + names.join(u',') + u']';
            } },
        { "one",
            [](const Json &reply) -> QString {
                // Only the name is shown, because these rows are about finding the record under
                // "data" and not about its fields.
                return json::dataRecord<CatToolDetail>(reply).name;
            } },
    };
    return all;
}

} // namespace admin_catalogue_records_test

using namespace admin_catalogue_records_test;

class AdminCatalogueRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsReadTheServersReplies_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("expected");

        // The smallest record that parses: the rows below show that a product without an id fails.
        const Json id = { { "id", 7 } };
        // Copies the base record and sets one key, so each row differs from the smallest valid
        // record in a single place and rows cannot affect one another.
        auto with = [&](const char *key, Json value) {
            Json record = id;
            record[key] = std::move(value);
            return record;
        };

        // Shows the defaults: an empty name and price label, type "subscription", status "draft",
        // both counts 0 and not featured.
        QTest::newRow("product with nothing but an id")
            << "product" << id << "7||subscription||draft|0|0|no";
        // Whole numbers may arrive as reals: 12.0 reads as 12, and 2.9 is cut to 2, not rounded to
        // 3. The keys "slug" and "sort_order" have no place in the expected text and must not
        // disturb the parse.
        QTest::newRow("product in full")
            << "product"
            << Json { { "id", 12.0 }, { "name", "Code Helper" }, { "slug", "code-helper" },
                   { "type", "software" }, { "price_label", "TZS 15,000" },
                   { "status", "published" }, { "plans_count", 2.9 }, { "orders_count", 7 },
                   { "is_featured", true }, { "sort_order", 3 } }
            << "12|Code Helper|software|TZS 15,000|published|2|7|yes";
        // A flag is true only for a JSON true. Other types read as false without failing, unlike
        // texts and counts, where a wrong type fails the record.
        QTest::newRow("product: 1 is not true")
            << "product" << with("is_featured", 1) << "7||subscription||draft|0|0|no";
        QTest::newRow("product: \"true\" is not true")
            << "product" << with("is_featured", "true") << "7||subscription||draft|0|0|no";
        // Null is treated like a missing key, so the result equals that of the record with only an
        // id.
        QTest::newRow("product: null keys take their defaults")
            << "product"
            << Json { { "id", 7 }, { "name", nullptr }, { "type", nullptr },
                   { "plans_count", nullptr } }
            << "7||subscription||draft|0|0|no";
        QTest::newRow("product: a number for a text") << "product" << with("name", 5) << kFails;
        // No conversion from text to number takes place, even when the text holds digits. The same
        // holds for the id two rows down.
        QTest::newRow("product: a text for a count")
            << "product" << with("plans_count", "2") << kFails;
        QTest::newRow("product: no id") << "product" << Json { { "name", "X" } } << kFails;
        QTest::newRow("product: a text id") << "product" << Json { { "id", "7" } } << kFails;

        // Optional texts show as "absent" while the name is empty, so the two kinds of default
        // stay apart. The features and the plans are empty lists.
        QTest::newRow("product detail with nothing but an id")
            << "product detail" << id
            << "absent|7||absent|[]|0|subscription|draft|no|absent|absent|absent|[]";
        // The features mix a text with numbers, and the numbers become the texts "5" and "2.5".
        // The first plan sets all nine of its fields; the second sets only an id and a duration
        // type, so its other fields show the defaults, among them no number of days and status
        // "active".
        QTest::newRow("product detail in full")
            << "product detail"
            << Json { { "id", 7 }, { "name", "Code Helper" }, { "description", "Explains code." },
                   { "features", { "a", 5, 2.5 } }, { "price", 15000 }, { "type", "software" },
                   { "status", "archived" }, { "is_featured", true }, { "software_version", "3.1" },
                   { "software_key", "KEY-1" }, { "image_url", "http://x/media/p.png" },
                   { "software_file", { { "has_file", true }, { "name", "setup.exe" } } },
                   { "plans",
                       { { { "id", 11 }, { "name", "Monthly" }, { "description", "Try it" },
                             { "duration_type", "days" }, { "duration_days", 30.0 },
                             { "duration_label", "30 days" }, { "price", 99.5 },
                             { "price_label", "TZS 100" }, { "status", "inactive" } },
                           { { "id", 12 }, { "duration_type", "lifetime" } } } } }
            << "setup.exe|7|Code Helper|Explains code.|[a,5,2.5]|15000|software|archived|"
               "yes|3.1|KEY-1|http://x/media/p.png|"
               "[11/Monthly/Try it/days/30/30 days/99.5/TZS 100/inactive,"
               "12//absent/lifetime/absent//0//active]";
        QTest::newRow("product detail: features not a list")
            << "product detail" << with("features", "a") << kFails;
        // The list is built with Json::array so that it stays a list: [5] is a proper list whose
        // item is wrong, which is a different case from a value that is no list at all.
        QTest::newRow("product detail: a plan that is not a map")
            << "product detail" << with("plans", Json::array({ 5 })) << kFails;
        // A bad plan is not dropped from the list; it fails the product that holds it.
        QTest::newRow("product detail: a plan without id")
            << "product detail" << with("plans", Json::array({ Json { { "name", "Monthly" } } }))
            << kFails;
        // The duration type defaults to "days" even though the number of days itself is absent.
        QTest::newRow("plan with nothing but an id")
            << "plan" << id << "[7//absent/days/absent//0//active]";
        // The fraction is cut off: 45.9 gives 45, where rounding would give 46.
        QTest::newRow("plan: a fraction of a day is dropped")
            << "plan" << with("duration_days", 45.9) << "[7//absent/days/45//0//active]";

        // The flag decides whether there is a file. When it is true and the name is missing, the
        // fixed text "Installer" takes its place.
        QTest::newRow("installer: a stored file without a name")
            << "installer" << with("software_file", { { "has_file", true } }) << "Installer";
        QTest::newRow("installer: a stored file with its name")
            << "installer" << with("software_file", { { "has_file", true }, { "name", "app.dmg" } })
            << "app.dmg";
        // The name alone does not count: with has_file false the result is absent, although
        // "app.dmg" is there.
        QTest::newRow("installer: a name but no file")
            << "installer"
            << with("software_file", { { "has_file", false }, { "name", "app.dmg" } }) << "absent";
        // has_file follows the same rule as the other flags, so 1 reads as false and the file as
        // absent.
        QTest::newRow("installer: 1 is not a file")
            << "installer" << with("software_file", { { "has_file", 1 } }) << "absent";
        QTest::newRow("installer: null")
            << "installer" << with("software_file", nullptr) << "absent";
        // Null means no file, but a value of another type that is not a map is an error.
        QTest::newRow("installer: not a map") << "installer" << with("software_file", 1) << kFails;
        // The name is checked for its type once the flag says there is a file; the fallback name
        // covers a missing one, not a wrong one.
        QTest::newRow("installer: a number for its name")
            << "installer" << with("software_file", { { "has_file", true }, { "name", 3 } })
            << kFails;
        // Products read "software_file" and tools read "file". This row and its counterpart among
        // the tools keep the two keys from being swapped.
        QTest::newRow("installer: a tool's key means nothing to a product")
            << "installer" << with("file", { { "has_file", true } }) << "absent";

        // Unlike a product, a tool has a version, which shows as "absent" when missing, while a
        // missing price label stays empty.
        QTest::newRow("tool with nothing but an id") << "tool" << id << "7|||draft|0|absent|no";
        QTest::newRow("tool in full")
            << "tool"
            << Json { { "id", 7 }, { "name", "Citation Manager" }, { "price_label", "Free" },
                   { "status", "published" }, { "orders_count", 3.7 }, { "version", "2.3" },
                   { "is_featured", true } }
            << "7|Citation Manager|Free|published|3|2.3|yes";
        QTest::newRow("tool detail with nothing but an id")
            << "tool detail" << id << "absent|7||absent|absent|absent|0|draft|no|absent";
        // The price has exactly six significant digits, the most that number() writes without
        // rounding.
        QTest::newRow("tool detail in full")
            << "tool detail"
            << Json { { "id", 7 }, { "name", "Citation Manager" }, { "description", "Refs." },
                   { "version", "2.3" }, { "license_key", "LIC-9" }, { "price", 45000.5 },
                   { "status", "archived" }, { "is_featured", true },
                   { "image_url", "http://x/t.png" },
                   { "file", { { "has_file", true }, { "name", "cite.zip" } } } }
            << "cite.zip|7|Citation Manager|Refs.|2.3|LIC-9|45000.5|archived|yes|"
               "http://x/t.png";
        // Follows the same rule as a product's installer, with "Tool file" as the fallback name.
        QTest::newRow("tool file without a name")
            << "tool file" << with("file", { { "has_file", true } }) << "Tool file";
        QTest::newRow("tool file: not stored")
            << "tool file" << with("file", { { "has_file", false } }) << "absent";
        QTest::newRow("tool file: a product's key means nothing to a tool")
            << "tool file" << with("software_file", { { "has_file", true } }) << "absent";

        // The country and the deadline are optional and show as "absent"; the title falls back to
        // an empty text.
        QTest::newRow("scholarship with nothing but an id")
            << "scholarship" << id << "7||absent|draft|absent|no|no";
        QTest::newRow("scholarship in full")
            << "scholarship"
            << Json { { "id", 7 }, { "title", "Public Health" }, { "country", "Kenya" },
                   { "status", "published" }, { "deadline", "2026-03-05" }, { "is_expired", true },
                   { "is_featured", true } }
            << "7|Public Health|Kenya|published|2026-03-05|yes|yes";
        // Whether a scholarship has expired comes from the reply's flag, and 1 does not count as
        // true here either.
        QTest::newRow("scholarship: 1 has not expired")
            << "scholarship" << with("is_expired", 1) << "7||absent|draft|absent|no|no";
        QTest::newRow("scholarship detail with nothing but an id")
            << "scholarship detail" << id << "7||absent|absent|absent|absent|draft|no|absent";
        QTest::newRow("scholarship detail in full")
            << "scholarship detail"
            << Json { { "id", 7 }, { "title", "Public Health" }, { "country", "Kenya" },
                   { "description", "Tuition." }, { "deadline", "2026-03-05" },
                   { "apply_url", "https://example.org/apply" }, { "status", "published" },
                   { "is_featured", true }, { "image_url", "http://x/s.png" } }
            << "7|Public Health|Kenya|Tuition.|2026-03-05|https://example.org/apply|"
               "published|yes|http://x/s.png";
        // The digits would spell a date, but a deadline given as a number is refused.
        QTest::newRow("scholarship detail: a number for the deadline")
            << "scholarship detail" << with("deadline", 20260305) << kFails;

        // The ids run 2 then 1 and the names B then A, so sorting by either would give "[A,B]" and
        // fail the row.
        QTest::newRow("list in the reply's order")
            << "list"
            << Json { { "data",
                   { { { "id", 2 }, { "name", "B" } }, { { "id", 1 }, { "name", "A" } } } } }
            << "[B,A]";
        QTest::newRow("list: empty") << "list" << Json { { "data", Json::array() } } << "[]";
        // A missing "data" key is an error, whereas an empty list under it is a valid reply.
        QTest::newRow("list: no data") << "list" << Json { { "items", Json::array() } } << kFails;
        QTest::newRow("list: an item that is not a map")
            << "list" << Json { { "data", { id, 5 } } } << kFails;
        // The first item is valid by itself, so this shows that one bad record discards the good
        // ones too.
        QTest::newRow("list: one bad item fails the whole")
            << "list" << Json { { "data", { id, { { "name", "no id" } } } } } << kFails;
        QTest::newRow("one") << "one" << Json { { "data", { { "id", 3 }, { "name", "T" } } } }
                             << "T";
        // The record's fields sit at the top here, and they are not accepted in place of "data".
        QTest::newRow("one: no data") << "one" << Json { { "id", 3 }, { "name", "T" } } << kFails;
        QTest::newRow("one: a list for data")
            << "one" << Json { { "data", Json::array({ id }) } } << kFails;
    }

    // Only JsonParseError becomes kFails. Another exception, such as the one map::at throws for an
    // unknown reader name, is not mistaken for an expected failure.
    void recordsReadTheServersReplies()
    {
        QFETCH(QString, reader);
        QFETCH(Json, json);
        QFETCH(QString, expected);
        QString got;
        try {
            got = readers().at(reader)(json);
        } catch (const JsonParseError &) {
            got = kFails;
        }
        QCOMPARE(got, expected);
    }
};

ZELQA_TEST(AdminCatalogueRecordsTest);
#include "admin_catalogue_records_test.moc"
