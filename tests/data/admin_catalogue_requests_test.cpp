/*
 * Checks what the admin catalogue repository sends and how it takes the replies, using a fake
 * server and a real client. For the request table, a row's name picks a call, the call runs to its
 * end, and the single recorded request is compared with the expected method, path, body and file
 * part. Further tests cover the id returned by a create, upload progress, unreadable files and the
 * installer paths. The server's replies have to be set up before a call runs.
 */
#include "core/api_exception.h"
#include "data/admin/admin_catalogue_repository.h"
#include "support/run_task.h"
#include "support/shown_values.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>

namespace admin_catalogue_requests_test {

using R = AdminCatalogueRepository;
using K = CatalogueKind;
/// `dir` holds "setup.exe" and "pic.png".
using Call = std::function<QCoro::Task<>(R &, const QString &dir)>;

// Turns a task with a result into one without, so that calls of different result types fit the one
// Call signature. The task is moved into the coroutine's frame and lives there until it ends, and
// an exception still reaches the caller through co_await.
template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Fills in every field, the software version and key included, so a row that changes the type can
// show which of them are then left out of the body.
ProductDraft softwareProduct()
{
    return { .name = QStringLiteral("Code Helper"),
        .description = QStringLiteral("Explains code."),
        .price = 1500,
        .type = QStringLiteral("software"),
        .status = QStringLiteral("published"),
        .isFeatured = true,
        .features = { QStringLiteral("Fast"), QStringLiteral("Private") },
        .softwareVersion = QStringLiteral("3.1"),
        .softwareKey = QStringLiteral("KEY-1") };
}

// Every call a row names, with the arguments its name says.
const std::map<QString, Call> &calls()
{
    // Keyed by the row names of eachCallIsOneRequest_data(), so a name changed in one place must
    // change in the other. The ids given here, such as 7 and 11, come back in the expected paths.
    static const std::map<QString, Call> all {
        { "products", [](R &r, const QString &) { return dropResult(r.products()); } },
        { "tools", [](R &r, const QString &) { return dropResult(r.tools()); } },
        { "scholarships", [](R &r, const QString &) { return dropResult(r.scholarships()); } },
        { "product", [](R &r, const QString &) { return dropResult(r.product(7)); } },
        { "tool", [](R &r, const QString &) { return dropResult(r.tool(7)); } },
        { "scholarship", [](R &r, const QString &) { return dropResult(r.scholarship(7)); } },
        { "create product untouched",
            [](R &r, const QString &) { return dropResult(r.createProduct({})); } },
        { "create software product",
            [](R &r, const QString &) { return dropResult(r.createProduct(softwareProduct())); } },
        { "update product made subscription",
            [](R &r, const QString &) {
                // The version and the key stay set in the draft while the type changes. The
                // expected body has neither, so it is the type that decides whether they are sent.
                ProductDraft draft = softwareProduct();
                draft.type = QStringLiteral("subscription");
                return r.updateProduct(7, draft);
            } },
        { "update product of an unknown type",
            [](R &r, const QString &) {
                // Neither value is checked or replaced: "bundle" and "hidden" are expected in the
                // body as given. The key is left out, since the type is not "software".
                ProductDraft draft;
                draft.type = QStringLiteral("bundle");
                draft.status = QStringLiteral("hidden");
                draft.softwareKey = QStringLiteral("KEY-1");
                return r.updateProduct(7, draft);
            } },
        { "delete product",
            [](R &r, const QString &) { return r.deleteProduct(7, QStringLiteral("Duplicate")); } },
        { "create tool",
            [](R &r, const QString &) {
                // Fields are set by name, and C++ wants designated initializers in the order of
                // their declaration, so a reordered draft type would stop this from compiling.
                return dropResult(r.createTool({ .name = QStringLiteral("Citation Manager"),
                    .description = QStringLiteral("Refs."),
                    .version = QStringLiteral("2.3"),
                    .licenseKey = QStringLiteral("LIC-9"),
                    .price = 45000.5,
                    .status = QStringLiteral("published"),
                    .isFeatured = true }));
            } },
        { "update tool", [](R &r, const QString &) { return r.updateTool(7, {}); } },
        { "delete tool",
            [](R &r, const QString &) { return r.deleteTool(3, QStringLiteral("Obsolete")); } },
        { "create scholarship with deadline",
            [](R &r, const QString &) {
                return dropResult(r.createScholarship({ .title = QStringLiteral("Public Health"),
                    .country = QStringLiteral("Kenya"),
                    .description = QStringLiteral("Tuition."),
                    .applyUrl = QStringLiteral("https://example.org/apply"),
                    .status = QStringLiteral("published"),
                    .isFeatured = true,
                    .deadline = QDate(2026, 3, 5) }));
            } },
        { "update scholarship untouched",
            [](R &r, const QString &) { return r.updateScholarship(7, {}); } },
        { "delete scholarship",
            [](R &r, const QString &) {
                return r.deleteScholarship(7, QStringLiteral("Closed"));
            } },
        { "create plan untouched", [](R &r, const QString &) { return r.createPlan(7, {}); } },
        { "create plan of 45 days",
            [](R &r, const QString &) {
                return r.createPlan(7,
                    { .name = QStringLiteral("Six weeks"),
                        .description = QStringLiteral("Term"),
                        .durationDays = 45,
                        .price = 99.5,
                        .status = QStringLiteral("inactive") });
            } },
        { "update lifetime plan",
            [](R &r, const QString &) {
                // The 45 days contradict the lifetime type on purpose: the expected body has no
                // "duration_days" at all. The status is not set, so its default "active" is sent.
                return r.updatePlan(11,
                    { .name = QStringLiteral("Forever"),
                        .durationType = QStringLiteral("lifetime"),
                        .durationDays = 45,
                        .price = 300000 });
            } },
        { "delete plan",
            [](R &r, const QString &) { return r.deletePlan(11, QStringLiteral("Unsold")); } },
        { "product image",
            [](R &r, const QString &dir) {
                return r.uploadImage(K::Products, 7, dir + QStringLiteral("/pic.png"));
            } },
        { "tool image",
            [](R &r, const QString &dir) {
                return r.uploadImage(K::Tools, 7, dir + QStringLiteral("/pic.png"));
            } },
        { "scholarship image",
            [](R &r, const QString &dir) {
                return r.uploadImage(K::Scholarships, 7, dir + QStringLiteral("/pic.png"));
            } },
        { "product installer",
            [](R &r, const QString &dir) {
                // The empty braces pass no progress function, so this also covers an upload that
                // nobody watches.
                return r.uploadInstaller(K::Products, 7, dir + QStringLiteral("/setup.exe"), {});
            } },
        { "tool installer",
            [](R &r, const QString &dir) {
                return r.uploadInstaller(K::Tools, 7, dir + QStringLiteral("/setup.exe"), {});
            } },
        { "remove product installer",
            [](R &r, const QString &) { return r.deleteInstaller(K::Products, 7); } },
        { "remove tool installer",
            [](R &r, const QString &) { return r.deleteInstaller(K::Tools, 7); } },
    };
    return all;
}

// A reply every call accepts: a list for the list reads, a record for the rest.
FakeReply anyReply(const RecordedRequest &request)
{
    // "/admin/catalogue/products" has three slashes and gets a list; "/admin/catalogue/products/7"
    // has four and gets a record. The method matters as well, because a create posts to the same
    // three-slash path and needs a record.
    const bool list = request.method == QLatin1String("GET")
        && request.path.count(u'/') == 3; // "/admin/catalogue/products"
    return FakeReply::json({ { "data", list ? Json::array() : Json { { "id", 41 } } } });
}

// Gives an empty array when the file cannot be opened. The files written by Files are not empty,
// so a missing file shows up as a difference in content.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Owns the temporary directory, which is deleted together with this object, so it has to stay
// alive until the upload has ended and its content has been compared.
struct Files
{
    QTemporaryDir dir;

    Files()
    {
        for (const char *name : { "setup.exe", "pic.png" }) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            if (file.open(QIODevice::WriteOnly)) {
                // The content includes the file's own name, for example "bytes of pic.png", so
                // sending the wrong file would be noticed.
                file.write(QByteArray("bytes of ") + name);
            }
        }
    }
};

} // namespace admin_catalogue_requests_test

using namespace admin_catalogue_requests_test;

class AdminCatalogueRequestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachCallIsOneRequest_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body"); // empty: none at all
        QTest::addColumn<QString>("part"); // the one file part's name and file name

        const QString base = QStringLiteral("/admin/catalogue/");
        // The name is used twice: as the row's label and as the "call" value looked up in calls().
        // An empty body or part is the default, so a plain read needs only three arguments.
        auto row = [&](const char *name, const char *method, const QString &path,
                       const char *body = "", const char *part = "") {
            QTest::newRow(name) << QString::fromLatin1(name) << method << base + path << body
                                << part;
        };
        row("products", "GET", "products");
        row("tools", "GET", "tools");
        row("scholarships", "GET", "scholarships");
        row("product", "GET", "products/7");
        row("tool", "GET", "tools/7");
        row("scholarship", "GET", "scholarships/7");
        // Bodies are compared as exact text, so the order of the keys and the written form of
        // numbers count: a price of zero has to appear as 0.0. An untouched draft still sends its
        // empty texts and its empty list.
        row("create product untouched", "POST", "products",
            R"({"name":"","description":"","price":0.0,"type":"subscription",)"
            R"("status":"draft","is_featured":false,"features":[]})");
        row("create software product", "POST", "products",
            R"({"name":"Code Helper","description":"Explains code.","price":1500.0,)"
            R"("type":"software","status":"published","is_featured":true,)"
            R"("features":["Fast","Private"],"software_version":"3.1","software_key":"KEY-1"})");
        row("update product made subscription", "PUT", "products/7",
            R"({"name":"Code Helper","description":"Explains code.","price":1500.0,)"
            R"("type":"subscription","status":"published","is_featured":true,)"
            R"("features":["Fast","Private"]})");
        row("update product of an unknown type", "PUT", "products/7",
            R"({"name":"","description":"","price":0.0,"type":"bundle","status":"hidden",)"
            R"("is_featured":false,"features":[]})");
        // The reason for a delete travels in the body, not in the query, which the test expects to
        // be empty for every row.
        row("delete product", "DELETE", "products/7", R"({"reason":"Duplicate"})");
        row("create tool", "POST", "tools",
            R"({"name":"Citation Manager","description":"Refs.","version":"2.3",)"
            R"("license_key":"LIC-9","price":45000.5,"status":"published","is_featured":true})");
        row("update tool", "PUT", "tools/7",
            R"({"name":"","description":"","version":"","license_key":"","price":0.0,)"
            R"("status":"draft","is_featured":false})");
        row("delete tool", "DELETE", "tools/3", R"({"reason":"Obsolete"})");
        // The date is sent as year, month and day. The untouched update below has no "deadline"
        // key at all, so an unset date is neither null nor empty text.
        row("create scholarship with deadline", "POST", "scholarships",
            R"({"title":"Public Health","country":"Kenya","description":"Tuition.",)"
            R"("apply_url":"https://example.org/apply","status":"published",)"
            R"("is_featured":true,"deadline":"2026-03-05"})");
        row("update scholarship untouched", "PUT", "scholarships/7",
            R"({"title":"","country":"","description":"","apply_url":"","status":"draft",)"
            R"("is_featured":false})");
        row("delete scholarship", "DELETE", "scholarships/7", R"({"reason":"Closed"})");
        // A new plan starts as 30 days, free of charge and active.
        row("create plan untouched", "POST", "products/7/plans",
            R"({"name":"","description":"","duration_type":"days","duration_days":30,)"
            R"("price":0.0,"status":"active"})");
        row("create plan of 45 days", "POST", "products/7/plans",
            R"({"name":"Six weeks","description":"Term","duration_type":"days",)"
            R"("duration_days":45,"price":99.5,"status":"inactive"})");
        // Plans are created below their product, but changed and deleted under "plans" with their
        // own id; here that is 11.
        row("update lifetime plan", "PUT", "plans/11",
            R"({"name":"Forever","description":"","duration_type":"lifetime",)"
            R"("price":300000.0,"status":"active"})");
        row("delete plan", "DELETE", "plans/11", R"({"reason":"Unsold"})");
        row("product image", "POST", "products/7/image", "", "image:pic.png");
        row("tool image", "POST", "tools/7/image", "", "image:pic.png");
        row("scholarship image", "POST", "scholarships/7/image", "", "image:pic.png");
        // The last part of the path differs by kind, "software-file" for products and "file" for
        // tools, while the form part is called "file" for both.
        row("product installer", "POST", "products/7/software-file", "", "file:setup.exe");
        row("tool installer", "POST", "tools/7/file", "", "file:setup.exe");
        row("remove product installer", "DELETE", "products/7/software-file");
        row("remove tool installer", "DELETE", "tools/7/file");
    }

    void eachCallIsOneRequest()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, part);

        Files files;
        TestApi api;
        // One handler answers every method below this prefix, so a call with a wrong path is still
        // recorded and fails in the comparisons below.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/admin/"), &anyReply);
        R repository(api.client);
        runTask(calls().at(call)(repository, files.dir.path()));
        // Exactly one request also rules out a follow-up read after a create or an update.
        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest sent = api.server.lastRequest();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, path);
        QCOMPARE(sent.rawQuery, QString());
        // Holds for uploads too: their rows expect an empty body, and the file is found among the
        // parts.
        QCOMPARE(QString::fromUtf8(sent.body), body);
        if (part.isEmpty()) {
            QVERIFY(sent.parts.isEmpty());
            return;
        }
        QCOMPARE(sent.parts.size(), 1);
        QCOMPARE(sent.parts.first().name + u':' + sent.parts.first().fileName, part);
        // No type of its own: not one guessed from "pic.png" or "setup.exe".
        QCOMPARE(sent.parts.first().contentType, QStringLiteral("application/octet-stream"));
        // section(':', 1) takes what follows the colon, so "image:pic.png" leads to the file
        // "pic.png" in the temporary directory.
        QCOMPARE(sent.parts.first().content, fileBytes(files.dir.filePath(part.section(u':', 1))));
    }

    // Separates success from knowing the id: a reply with status 200 or 201 counts as created even
    // when it holds no usable id, and only the refusal fails.
    void createCountsAnyYesAsCreated_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("id"); // "<fails>": an ApiException

        QTest::newRow("the id in data") << 201 << Json { { "data", { { "id", 41 } } } } << "41";
        // 41.0 is accepted as the whole number 41, while the text "41" two rows further down is
        // not converted.
        QTest::newRow("a real id") << 200 << Json { { "data", { { "id", 41.0 } } } } << "41";
        // The id is also found beside where "data" would be, when the reply has no such key.
        QTest::newRow("the id at the top") << 200 << Json { { "id", 41 } } << "41";
        QTest::newRow("no id at all") << 201 << Json { { "message", "Created." } } << "absent";
        QTest::newRow("a text id") << 201 << Json { { "data", { { "id", "41" } } } } << "absent";
        QTest::newRow("data that is not a map") << 201 << Json { { "data", "ok" } } << "absent";
        QTest::newRow("a refusal still fails")
            << 422 << Json { { "message", "The name field is required." } } << "<fails>";
    }

    // Runs each row against all three kinds of create, since they have to treat a reply alike.
    void createCountsAnyYesAsCreated()
    {
        QFETCH(int, status);
        QFETCH(Json, reply);
        QFETCH(QString, id);

        TestApi api;
        api.server.on(QStringLiteral("POST"), QStringLiteral("/admin/catalogue/tools"),
            FakeReply::json(reply, status));
        api.server.on(QStringLiteral("POST"), QStringLiteral("/admin/catalogue/products"),
            FakeReply::json(reply, status));
        api.server.on(QStringLiteral("POST"), QStringLiteral("/admin/catalogue/scholarships"),
            FakeReply::json(reply, status));
        R repository(api.client);
        // Held as functions and not as tasks, so each create starts only when the loop reaches it
        // and the calls do not overlap.
        const QList<std::function<QCoro::Task<std::optional<qint64>>()>> creates {
            [&] { return repository.createTool({}); }, [&] { return repository.createProduct({}); },
            [&] { return repository.createScholarship({}); }
        };
        for (const auto &create : creates) {
            QString got;
            try {
                got = shown_values::shown(runTask(create()));
            } catch (const ApiException &) {
                // Catches only ApiException, so an error of another kind does not pass for the
                // expected refusal.
                got = shown_values::kFails;
            }
            QCOMPARE(got, id);
        }
        // One request for each create, also in the row with status 422, so a refused create is not
        // tried again.
        QCOMPARE(api.server.requestCount(), 3);
    }

    void installerUploadReportsItsProgress()
    {
        Files files;
        TestApi api;
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/admin/"), &anyReply);
        R repository(api.client);
        // Both start at -1, so if the progress function is never called, the check for a positive
        // total fails.
        qint64 sent = -1;
        qint64 total = -1;
        const R::UploadProgress progress = [&](qint64 s, qint64 t) {
            sent = s;
            total = t;
        };
        // The progress function writes to the locals above by reference, which holds because the
        // task has ended before they go out of scope.
        runTask(repository.uploadInstaller(
            K::Tools, 7, files.dir.filePath(QStringLiteral("setup.exe")), progress));
        QVERIFY(total > 0);
        // Compares the last report received: an upload that finishes must end with everything
        // sent.
        QCOMPARE(sent, total);
    }

    // The server would accept these uploads, so the exception has to come from the missing file
    // itself. The count of zero shows that it is raised before a request goes out, and for both
    // kinds of upload.
    void anUnreadableFileSendsNothing()
    {
        QTemporaryDir dir;
        TestApi api;
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/admin/"), &anyReply);
        R repository(api.client);
        const QString missing = dir.filePath(QStringLiteral("gone.exe"));
        QVERIFY_THROWS_EXCEPTION(
            ApiException, runTask(repository.uploadInstaller(K::Products, 7, missing, {})));
        QVERIFY_THROWS_EXCEPTION(
            ApiException, runTask(repository.uploadImage(K::Products, 7, missing)));
        QCOMPARE(api.server.requestCount(), 0);
    }

    void installerPathFollowsTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");

        // The kind is stored as an int and cast back in the test.
        QTest::newRow("products") << int(K::Products)
                                  << "/admin/catalogue/products/7/software-file";
        QTest::newRow("tools") << int(K::Tools) << "/admin/catalogue/tools/7/file";
        // Scholarships have no installer call in the request table; the row fixes that a kind
        // other than products ends in "/file", as tools do.
        QTest::newRow("any other kind")
            << int(K::Scholarships) << "/admin/catalogue/scholarships/7/file";
    }

    // Calls the path function without a repository or a server, so this checks the text alone.
    void installerPathFollowsTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QCOMPARE(R::installerPath(K(kind), 7), path);
    }
};

ZELQA_TEST(AdminCatalogueRequestsTest);
#include "admin_catalogue_requests_test.moc"
