/*
 * Table-driven Qt tests of the admin records, the requests two repositories send, and the notices
 * for backup and apply. A row names an entry in a map of lambdas: a reader parses JSON into a
 * record and joins its fields with '|', a call runs one repository method. The reading test
 * compares that text with the row's, kFails standing for a JsonParseError. The request test runs
 * the call against a fake server, then checks the one request recorded. Rows and maps are tied
 * together by plain strings, so a renamed entry must be renamed in its rows too.
 */
#include "core/json.h"
#include "data/admin/admin_database_repository.h"
#include "data/admin/admin_system_repository.h"
#include "support/run_task.h"
#include "support/shown_values.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace admin_records_data_test {

using shown_values::kFails;
using shown_values::shown;

// The namespace around this matters: admin_system_records_test has a function of the same name and
// signature, and two such definitions at global scope could not be linked into one program.
QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Each reader parses one record and writes every field as text, so one table covers them all.
using Reader = std::function<QString(const Json &)>;
// Maps the reader name in a row to its lambda. The map is a function-local static, built on the
// first call, so the returned reference stays valid for later rows.
const std::map<QString, Reader> &recordReaders()
{
    static const std::map<QString, Reader> all {
        { "deleted row",
            [](const Json &o) -> QString {
                // shown() writes a missing reason, deletedBy or deletedAgo as "absent", while a
                // missing entity or label is simply empty. An object with only the id 7 therefore
                // gives 7|||absent|absent|absent.
                const DeletedRecordRow r = DeletedRecordRow::fromJson(o);
                return QStringList { QString::number(r.id), r.entity, r.label, shown(r.reason),
                    shown(r.deletedBy), shown(r.deletedAgo) }
                    .join(u'|');
            } },
        { "deleted record",
            [](const Json &o) -> QString {
                // The id and deleted_at do not appear in this text. A deleted_at of the wrong type
                // still shows, as a failed parse.
                const DeletedRecordDetail r = DeletedRecordDetail::fromJson(o);
                QStringList snapshot;
                // Pairs are written as the loop meets them, without sorting, so the text exposes
                // the order in which the record holds them.
                for (const auto &[key, value] : r.snapshot) {
                    // Values are text by now: a string stands bare, 5.0 keeps its ".0", null is
                    // the word null, and a list or object is compact JSON, such as tags=["a","b"].
                    snapshot << key + u'=' + value;
                }
                return QStringList { r.entity, r.label, shown(r.reason), shown(r.deletedBy),
                    u'[' + snapshot.join(u',') + u']' }
                    .join(u'|');
            } },
        { "message",
            [](const Json &o) -> QString {
                // The subject is written through shownSubject(), so its fallback "(no subject)" is
                // tested along with the parse.
                const ContactMessageRow r = ContactMessageRow::fromJson(o);
                return QStringList { QString::number(r.id), r.name, r.email, r.shownSubject(),
                    r.message, yesNo(r.isRead), shown(r.createdAgo) }
                    .join(u'|');
            } },
        { "activity",
            [](const Json &o) -> QString {
                // The action is written in its displayed form, with blanks for underscores. The id
                // and the metadata are not written, so a wrong value in them can show only as a
                // failed parse.
                const ActivityRow r = ActivityRow::fromJson(o);
                return QStringList { r.shownAction(), shown(r.entity), r.actor,
                    shown(r.createdAgo) }
                    .join(u'|');
            } },
        { "settings",
            [](const Json &o) -> QString {
                // Downloads are one level deeper, so their parts are split by '/' and the items by
                // ',', which keeps them apart from the '|' between the settings themselves.
                const AdminSettings r = AdminSettings::fromJson(o);
                QStringList downloads;
                for (const DownloadRow &d : r.downloads) {
                    // hasFile and isAvailable() stand side by side because they can differ: a
                    // download with a url but no file ends in no/yes.
                    downloads << QStringList { d.label, shown(d.version), shown(d.url),
                        yesNo(d.hasFile), yesNo(d.isAvailable()) }
                                     .join(u'/');
                }
                return QStringList { yesNo(r.adminDebugEnabled), shown(r.logoUrl),
                    shown(r.faviconUrl), u'[' + downloads.join(u',') + u']', shown(r.note) }
                    .join(u'|');
            } },
        { "database",
            [](const Json &o) -> QString {
                const DbInfo r = DbInfo::fromJson(o);
                // Four lists share one bracket, in the order checks, pending, history, backups.
                // Place and number of parts tell the items apart: three for a check, two for a
                // pending change or a backup, four for a history entry.
                QStringList lists;
                for (const DbHealthCheck &c : r.checks) {
                    lists << c.label + u'/' + yesNo(c.ok) + u'/' + shown(c.detail);
                }
                for (const DbPendingChange &p : r.pending) {
                    lists << p.filename + u'/' + QString::number(p.statements);
                }
                for (const DbAppliedChange &h : r.history) {
                    lists << h.filename + u'/' + yesNo(h.ok) + u'/' + shown(h.error) + u'/'
                            + shown(h.appliedAt);
                }
                for (const DbBackup &b : r.backups) {
                    lists << b.filename + u'/' + QString::number(b.size);
                }
                // Writes the text held inside status, so a status such as "degraded" can be
                // compared just as it was sent.
                return QStringList { r.status.text, r.statusLabel, r.database,
                    QString::number(r.tables), QString::number(r.rows), QString::number(r.sizeMb),
                    u'[' + lists.join(u',') + u']' }
                    .join(u'|');
            } },
    };
    return all;
}

// Builds the reply shape the database reader needs: health lies under "data", beside pending,
// history and backups, which come in through rest.
Json dbReply(Json health, Json rest = Json::object())
{
    // rest is the base and health is set afterwards, so a "health" key inside rest would be
    // overwritten.
    Json data = std::move(rest);
    data["health"] = std::move(health);
    return Json { { "data", std::move(data) } };
}

// Turns a task with a result into one without, so calls returning different records fit the single
// signature of Call. The task is taken by value and so lives in this coroutine's frame until the
// await ends; a reference could dangle once the calling lambda had returned.
template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task)
{
    // Just the value is dropped. An exception from the call comes out of co_await and passes on to
    // whoever awaits this task, so a reply that cannot be read is not hidden.
    co_await std::move(task);
}

using Call = std::function<QCoro::Task<>(AdminSystemRepository &, AdminDatabaseRepository &)>;

// Each lambda gets both repositories and ignores the one it does not need, so a row can start a
// call without knowing which class has it. They are passed by reference and must outlive the task.
const std::map<QString, Call> &recordCalls()
{
    static const std::map<QString, Call> all {
        { "deleted records", [](auto &s, auto &) { return dropResult(s.deletedRecords()); } },
        { "deleted record", [](auto &s, auto &) { return dropResult(s.deletedRecord(9)); } },
        { "messages", [](auto &s, auto &) { return dropResult(s.contactMessages()); } },
        { "message", [](auto &s, auto &) { return dropResult(s.contactMessage(9)); } },
        { "delete message",
            [](auto &s, auto &) {
                // No dropResult() here, as the returned task already fits Call. With a comma and a
                // blank in the reason, the body check also shows that it goes out unchanged.
                return s.deleteContactMessage(9, QStringLiteral("Spam, twice"));
            } },
        { "activity", [](auto &s, auto &) { return dropResult(s.activity()); } },
        { "settings", [](auto &s, auto &) { return dropResult(s.settings()); } },
        { "dev on", [](auto &s, auto &) { return dropResult(s.setDev(true)); } },
        { "dev off", [](auto &s, auto &) { return dropResult(s.setDev(false)); } },
        { "database", [](auto &, auto &d) { return dropResult(d.info()); } },
        { "backup", [](auto &, auto &d) { return dropResult(d.backup()); } },
        { "apply", [](auto &, auto &d) { return dropResult(d.apply()); } },
    };
    return all;
}

// A reply every call reads: a list for the lists, the database's shape, a record otherwise.
FakeReply anyRecordsReply(const RecordedRequest &request)
{
    // These paths start at /admin/, without the /api that the raw path of the same request
    // carries.
    static const QStringList lists { QStringLiteral("/admin/deleted-records"),
        QStringLiteral("/admin/contact-messages"), QStringLiteral("/admin/activity") };
    // Method and whole path must match: contact-messages gets an empty list, while
    // contact-messages/9 falls through to the single record below.
    if (request.method == QLatin1String("GET") && lists.contains(request.path)) {
        return FakeReply::json({ { "data", Json::array() } });
    }
    // database/backup and database/apply are other paths and do not match. An empty health is
    // enough because its fields have defaults, but health itself must be present.
    if (request.path == QLatin1String("/admin/database")) {
        return FakeReply::json(dbReply(Json::object()));
    }
    // The id serves the calls that read a single record. Settings and the POST calls get this
    // reply too; the settings reader manages without the keys it misses, as the empty settings row
    // shows.
    return FakeReply::json({ { "data", { { "id", 9 } } } });
}

} // namespace admin_records_data_test

using namespace admin_records_data_test;

// Qt Test runs the private slots as tests. A slot whose name ends in _data is no test itself: it
// runs first and fills the table for the slot of the same name, which then runs once per row.
class AdminRecordsDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsReadTheServersReplies_data()
    {
        // Columns must agree with the QFETCH lines of the test in name and type. Qt Test stores a
        // plain string literal as a QString, so literals fit the text columns.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("expected");

        const Json id = { { "id", 7 } };
        // Starts from a valid record with the id 7 and sets one key, so a row that fails does so
        // because of that key and not for want of an id.
        auto with = [&](const char *key, Json value) {
            Json record = id;
            record[key] = std::move(value);
            return record;
        };

        QTest::newRow("deleted row: only an id")
            << "deleted row" << id << "7|||absent|absent|absent";
        // The id 3.0 is accepted as a whole number and prints as 3.
        QTest::newRow("deleted row in full")
            << "deleted row"
            << Json { { "id", 3.0 }, { "entity", "order" }, { "label", "ORD-1" },
                   { "reason", "Dup" }, { "deleted_by", "Juma" }, { "deleted_ago", "2 days ago" } }
            << "3|order|ORD-1|Dup|Juma|2 days ago";
        QTest::newRow("deleted row: no id") << "deleted row" << Json { { "label", "x" } } << kFails;
        // Missing and mistyped are different cases: without a reason the record reads "absent",
        // but a number there is refused rather than turned into text.
        QTest::newRow("deleted row: a number for the reason")
            << "deleted row" << with("reason", 5) << kFails;

        // The snapshot keeps the reply's order, not the keys' order.
        QTest::newRow("snapshot of every kind, in the reply's order")
            << "deleted record"
            << Json { { "id", 3 }, { "entity", "product" },
                   { "snapshot",
                       { { "name", "Pen" }, { "price", 15000 }, { "rating", 5.0 },
                           { "share", 0.25 }, { "active", false }, { "vendor", nullptr },
                           { "tags", { "a", "b" } }, { "meta", { { "k", 1 } } },
                           { "blank", "" } } },
                   { "deleted_at", "2025-01-01" } }
            << "product||absent|absent|[name=Pen,price=15000,rating=5.0,share=0.25,"
               "active=false,vendor=null,tags=[\"a\",\"b\"],meta={\"k\":1},blank=]";
        // A missing snapshot is an empty one and prints [], whereas a list in its place fails in
        // the next row.
        QTest::newRow("deleted record without a snapshot")
            << "deleted record"
            << Json { { "id", 3 }, { "label", "Pen" }, { "reason", "Old" },
                   { "deleted_by", "Juma" } }
            << "|Pen|Old|Juma|[]";
        QTest::newRow("deleted record: a list for the snapshot")
            << "deleted record" << with("snapshot", Json::array({ 1 })) << kFails;
        QTest::newRow("deleted record: a number for deleted_at")
            << "deleted record" << with("deleted_at", 5) << kFails;

        QTest::newRow("message: only an id") << "message" << id << "7|||(no subject)||no|absent";
        // The line break inside the message has to survive the parse, since the texts are compared
        // exactly.
        QTest::newRow("message in full")
            << "message"
            << Json { { "id", 2 }, { "name", "Halima" }, { "email", "h@x.org" },
                   { "subject", "Hi" }, { "message", "Line one\nline two" }, { "is_read", true },
                   { "created_ago", "3 hours ago" } }
            << "2|Halima|h@x.org|Hi|Line one\nline two|yes|3 hours ago";
        // The number 1 is neither taken as true nor refused: the flag reads as no and the parse
        // goes on, unlike a number for a text field.
        QTest::newRow("message: 1 is not read")
            << "message" << with("is_read", 1) << "7|||(no subject)||no|absent";

        QTest::newRow("activity: only an id") << "activity" << id << "|absent|System|absent";
        // One underscore becomes one blank, so the double underscore leaves two blanks; runs are
        // not collapsed.
        QTest::newRow("activity: underscores read as blanks")
            << "activity"
            << Json { { "id", 1 }, { "action", "order_status__changed" }, { "entity", "ORD-7" },
                   { "actor", "Juma" }, { "created_ago", "now" }, { "metadata", { { "a", 1 } } } }
            << "order status  changed|ORD-7|Juma|now";
        // An explicit null gets the same fallback, System, as a missing key.
        QTest::newRow("activity: a null actor is the system")
            << "activity" << with("actor", nullptr) << "|absent|System|absent";
        // metadata is checked although it is not kept in the text: the full row passes with an
        // object, a list is refused.
        QTest::newRow("activity: a list for metadata")
            << "activity" << with("metadata", Json::array()) << kFails;
        QTest::newRow("activity: no id") << "activity" << Json { { "action", "x" } } << kFails;

        // The three downloads cover the ways to be available: macOS has a file, Windows a url and
        // Linux neither, so they end in yes/yes, no/yes and no/no.
        const Json settings = { { "admin_debug_enabled", true },
            { "branding", { { "logo_url", "https://x/logo.png" } } },
            { "downloads",
                { { { "label", "macOS" }, { "version", "1.2" }, { "has_file", true },
                      { "platform", "macos" } },
                    { { "label", "Windows" }, { "url", "https://x/w.exe" } },
                    { { "label", "Linux" } } } },
            { "note", "Change it on the website." } };
        const QString settingsShown
            = "yes|https://x/logo.png|absent|[macOS/1.2/absent/yes/yes,"
              "Windows/absent/https://x/w.exe/no/yes,Linux/absent/absent/no/no]|"
              "Change it on the website.";
        // Wrapped in "data" or bare, the same object must read alike, hence one expected text for
        // this row and the next.
        QTest::newRow("settings under data")
            << "settings" << Json { { "data", settings } } << settingsShown;
        QTest::newRow("settings at the top level") << "settings" << settings << settingsShown;
        // "data" is followed when it is an object. The list here is passed over and the flag
        // beside it is read, which gives the leading yes.
        QTest::newRow("settings: data that is no object is read from the top")
            << "settings" << Json { { "data", Json::array() }, { "admin_debug_enabled", true } }
            << "yes|absent|absent|[]|absent";
        QTest::newRow("settings: empty")
            << "settings" << Json::object() << "no|absent|absent|[]|absent";
        // branding may be missing, as in the empty row above, but once present it has to be an
        // object.
        QTest::newRow("settings: a text for branding")
            << "settings" << Json { { "branding", "logo" } } << kFails;
        QTest::newRow("settings: a download that is no object")
            << "settings" << Json { { "data", { { "downloads", { "macOS" } } } } } << kFails;
        // The reader does not write platform, so this failure is the sign that its type is
        // checked.
        QTest::newRow("settings: a number for the platform")
            << "settings" << Json { { "downloads", { { { "platform", 1 } } } } } << kFails;
        QTest::newRow("settings: a list") << "settings" << Json::array() << kFails;

        QTest::newRow("database: an empty health gives the defaults")
            << "database" << dbReply(Json::object()) << "|||0|0|0|[]";
        // Whole-number fields cut the fraction off, so 64.9 tables become 64, while size_mb keeps
        // 12.5. An ok of 1 and a missing ok both read as no. The checks lie inside health, the
        // other lists beside it.
        QTest::newRow("database in full")
            << "database"
            << dbReply(
                   { { "status", "stable" }, { "status_label", "Stable" }, { "database", "live" },
                       { "tables", 64.9 }, { "rows", 182340.0 }, { "size_mb", 12.5 },
                       { "checks",
                           { { { "label", "Link" }, { "ok", true }, { "detail", "8.0" } },
                               { { "label", "Disk" }, { "ok", 1 } } } } },
                   { { "pending", { { { "filename", "a.sql" }, { "statements", 2 } } } },
                       { "history",
                           { { { "filename", "b.sql" }, { "ok", true }, { "applied_at", "today" } },
                               { { "filename", "c.sql" }, { "error", "Dup" } } } },
                       { "backups",
                           { { { "filename", "d.sql" }, { "size", 1536 },
                               { "created_at", "today" } } } } })
            << "stable|Stable|live|64|182340|12.5|[Link/yes/8.0,Disk/no/absent,a.sql/2,"
               "b.sql/yes/absent/today,c.sql/no/Dup/absent,d.sql/1536]";
        // Unlike settings, the database reply has no fallback to the top level: a health that is
        // not under "data" is not found.
        QTest::newRow("database: no data")
            << "database" << Json { { "health", Json::object() } } << kFails;
        QTest::newRow("database: a status the client does not know, kept as sent")
            << "database" << dbReply({ { "status", "degraded" } }) << "degraded|||0|0|0|[]";
        QTest::newRow("database: no health")
            << "database" << Json { { "data", Json::object() } } << kFails;
        // A bad item is not skipped; it fails the whole reply.
        QTest::newRow("database: a pending change that is no object")
            << "database" << dbReply(Json::object(), { { "pending", { "a.sql" } } }) << kFails;
        QTest::newRow("database: a check that is no object")
            << "database" << dbReply({ { "checks", { 1 } } }) << kFails;
    }

    void recordsReadTheServersReplies()
    {
        QFETCH(QString, reader);
        QFETCH(Json, json);
        QFETCH(QString, expected);

        QString got;
        try {
            // at() throws std::out_of_range for a name the map lacks. That is no JsonParseError,
            // so a mistyped reader name cannot pass as an expected failure.
            got = recordReaders().at(reader)(json);
        } catch (const JsonParseError &) {
            // A failed parse becomes a text like the others, so good and bad rows share the one
            // comparison below.
            got = kFails;
        }
        QCOMPARE(got, expected);
    }

    void eachCallIsOneRequest_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path"); // under "/api/admin/"
        QTest::addColumn<QString>("body"); // empty: none at all

        // The row's name doubles as the key into recordCalls(), so the two must stay equal. A body
        // left out defaults to the empty text.
        auto row
            = [](const char *name, const char *method, const char *path, const char *body = "") {
                  QTest::newRow(name)
                      << QString::fromLatin1(name) << method
                      << QStringLiteral("/api/admin/") + QString::fromLatin1(path) << body;
              };
        row("deleted records", "GET", "deleted-records");
        row("deleted record", "GET", "deleted-records/9");
        row("messages", "GET", "contact-messages");
        row("message", "GET", "contact-messages/9");
        // This DELETE carries a JSON body. It is compared as exact text, so even a blank after the
        // colon would count as a difference.
        row("delete message", "DELETE", "contact-messages/9", R"({"reason":"Spam, twice"})");
        row("activity", "GET", "activity");
        row("settings", "GET", "settings");
        row("dev on", "POST", "settings/dev", R"({"show_error_details":true})");
        row("dev off", "POST", "settings/dev", R"({"show_error_details":false})");
        row("database", "GET", "database");
        row("backup", "POST", "database/backup");
        row("apply", "POST", "database/apply");
    }

    void eachCallIsOneRequest()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);

        TestApi api;
        // One handler answers the paths under /admin/ whatever the method, so a call with the
        // wrong method there still gets a reply and is caught by the comparisons below.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/admin/"), &anyRecordsReply);
        AdminSystemRepository system(api.client);
        AdminDatabaseRepository database(api.client);
        runTask(recordCalls().at(call)(system, database));
        // A retry or a reload after an action would be counted here. The count comes first because
        // lastRequest() would show just the last of several.
        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest sent = api.server.lastRequest();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.rawPath, path);
        // The lists are included: none of these twelve calls adds a query string.
        QCOMPARE(sent.rawQuery, QString());
        QCOMPARE(QString::fromUtf8(sent.body), body);
    }

    void theActionsWordTheirNotices_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("notice");

        // A usable "data" wins over "message": the notice is built from filename and size, and the
        // word "ignored" does not appear.
        QTest::newRow("backup with data")
            << "backup"
            << Json { { "message", "ignored" },
                   { "data", { { "filename", "b.sql" }, { "size", 2048 } } } }
            << "Backup \"b.sql\" created (2048 bytes).";
        QTest::newRow("backup with a message")
            << "backup" << Json { { "message", "Queued." } } << "Queued.";
        // The last resort is a fixed sentence; an empty reply is not an error.
        QTest::newRow("backup with neither") << "backup" << Json::object() << "Backup created.";
        // The backup was made: an odd "data" still words it.
        QTest::newRow("backup with a list for data")
            << "backup" << Json { { "data", Json::array() }, { "message", "Queued." } }
            << "Queued.";
        // size is put in as it came, number or text, and the word "bytes" follows regardless, so
        // "2 KB" gives "(2 KB bytes)".
        QTest::newRow("backup with a size in words")
            << "backup" << Json { { "data", { { "filename", "b.sql" }, { "size", "2 KB" } } } }
            << "Backup \"b.sql\" created (2 KB bytes).";
        QTest::newRow("apply with a message")
            << "apply" << Json { { "message", "Applied 2." } } << "Applied 2.";
        QTest::newRow("apply without one") << "apply" << Json::object() << "Done.";
        // Even a reply that is not an object yields the fixed word, whereas the settings reader
        // refuses a list.
        QTest::newRow("apply: a bare list") << "apply" << Json::array() << "Done.";
    }

    void theActionsWordTheirNotices()
    {
        QFETCH(QString, action);
        QFETCH(Json, reply);
        QFETCH(QString, notice);

        QString got;
        try {
            // An action other than "backup" is treated as apply, so a third kind of action would
            // need its own branch.
            got = action == QLatin1String("backup") ? admin_database_data::backupNotice(reply)
                                                    : admin_database_data::applyNotice(reply);
        } catch (const JsonParseError &) {
            // No row here expects kFails, so a notice that threw would show as a mismatch on its
            // own row.
            got = kFails;
        }
        QCOMPARE(got, notice);
    }
};

// A class with Q_OBJECT inside a .cpp file needs its moc output included after the class, which
// the next line does.
ZELQA_TEST(AdminRecordsDataTest);
#include "admin_records_data_test.moc"
