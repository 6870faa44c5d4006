// The admin catalogue against the demo platform server: a reply the server sends that the client
// cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_client.h"
#include "data/admin/admin_catalogue_repository.h"
#include "support/run_task.h"
#include "support/test_images.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace admin_catalogue_contract {

using K = CatalogueKind;

/// The platform with an admin signed in; rows that change data make what they change.
constexpr int kInstallerLimitKb = 256;

// Holds what the rows share: one running platform, the catalogue repository taken from its
// container and a temporary folder for upload files. The test class builds one session and hands
// it to each row by reference, so whatever a row creates or changes is still there for the rows
// after it. The helpers give a row its own product or tool, so it need not alter the demo's items.
struct CatalogueSession
{
    // A small installer limit, so a file over it is sent in a moment on any machine.
    DemoPlatform platform { { QStringLiteral("--installer-limit-kb"),
        QString::number(kInstallerLimitKb) } };
    // The reference is bound from the platform's container, so platform must stay declared above
    // it: members are built in the order of their declaration. It is also valid no longer than the
    // platform lives.
    AdminCatalogueRepository &catalogue = platform.container.read(adminCatalogueRepositoryProvider);
    QTemporaryDir dir;

    // Sends just a name and a price of 1000 and leaves the other fields at their defaults. The
    // products row relies on this when it expects a new product to read back as a subscription
    // without plans or installer.
    qint64 newProduct(const QString &name)
    {
        return created(runTask(catalogue.createProduct({ .name = name, .price = 1000 })));
    }

    // A name is enough for the server to accept a tool. The tools row fills in version, licence
    // key, price and status later through an update.
    qint64 newTool(const QString &name)
    {
        return created(runTask(catalogue.createTool({ .name = name })));
    }

    // Unwraps the id that a create call gives back. It throws when there is none, so a row stops
    // there and does not go on to read or delete some other item. It is static because the
    // scholarships row calls it through the type, having no helper of its own for new
    // scholarships.
    static qint64 created(std::optional<qint64> id)
    {
        if (!id) {
            throw std::runtime_error("the new item's id is missing");
        }
        return *id;
    }

    /// A file of `size` bytes in the session's folder; sparse, so a large one costs nothing.
    QString file(const QString &name, qint64 size = 64)
    {
        // WriteOnly empties an existing file, so using a name twice replaces the first file. The
        // resize gives the file its length without writing content, and the local QFile closes it
        // on return, before the upload opens the path. The name matters to callers, since the
        // server judges uploads by extension.
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) {
            throw std::runtime_error("cannot write a test file");
        }
        return file.fileName();
    }
};

using contract_rows::apiError;

using Row = contract_rows::Row<CatalogueSession>;

// Each row is a name and a function run against the shared session. Rows that write follow one
// pattern: make an item, change it, read it back through a separate request, then try the
// refusals. Reading back is what shows that the server stored the value and that the client can
// parse it. A new row should use item names of its own.
const Row kRows[] = {
    { "reads: the lists and one item of each kind",
        [](CatalogueSession &s) {
            // The software product is searched for by type because its detail carries fields that
            // a plain subscription lacks: installer name, version and plans. The end check has to
            // come before the iterator is used.
            const std::vector<CatProduct> products = runTask(s.catalogue.products());
            const auto software = std::find_if(products.begin(), products.end(),
                [](const CatProduct &p) { return p.type == "software"; });
            QVERIFY(software != products.end());
            QVERIFY(software->plansCount > 0);
            const CatProductDetail product = runTask(s.catalogue.product(software->id));
            QVERIFY(product.installerName && product.softwareVersion);
            // The count in the list and the plans in the detail come from two different replies
            // and must agree. As the count was checked to be above zero, this also guarantees that
            // front() below has an element.
            QCOMPARE(qint64(product.plans.size()), software->plansCount);
            QVERIFY(product.plans.front().durationDays
                && !product.plans.front().durationLabel.isEmpty());
            // One featured product is enough. It shows that the flag arrives as true from the
            // server, which a list of unfeatured products could not tell from a flag the client
            // failed to read.
            QVERIFY(std::any_of(products.begin(), products.end(),
                [](const CatProduct &p) { return p.isFeatured; }));

            const std::vector<CatTool> tools = runTask(s.catalogue.tools());
            QVERIFY(!tools.empty());
            const CatToolDetail tool = runTask(s.catalogue.tool(tools.front().id));
            QCOMPARE(tool.name, tools.front().name);
            QVERIFY(tool.installerName);

            const std::vector<CatScholarship> scholarships = runTask(s.catalogue.scholarships());
            // Finding an expired scholarship also proves that the list is not empty, which the
            // front() call below needs.
            QVERIFY(std::any_of(scholarships.begin(), scholarships.end(),
                [](const CatScholarship &c) { return c.isExpired; }));
            const CatScholarshipDetail scholarship
                = runTask(s.catalogue.scholarship(scholarships.front().id));
            QVERIFY(scholarship.deadline && scholarship.applyUrl);
            // An id far above those in the demo data stands for a missing item. The client must
            // surface the 404 as an ApiException, which apiError hands back for checking.
            QCOMPARE(apiError(s.catalogue.product(999999)).statusCode(), 404);
        } },
    { "products: create, update, delete",
        [](CatalogueSession &s) {
            const qint64 id = s.newProduct(QStringLiteral("Contract product"));
            CatProductDetail product = runTask(s.catalogue.product(id));
            QCOMPARE(product.name, QStringLiteral("Contract product"));
            QCOMPARE(product.type, QStringLiteral("subscription"));
            QVERIFY(!product.installerName && product.plans.empty());
            // The update changes the type from subscription to software, so the version and key
            // can be checked along with the common fields. The price has a fraction on purpose: if
            // 2500.5 passed through a whole number anywhere, it would come back as 2500 or 2501.
            runTask(s.catalogue.updateProduct(id,
                { .name = QStringLiteral("Contract software"),
                    .description = QStringLiteral("Made by a test."),
                    .price = 2500.5,
                    .type = QStringLiteral("software"),
                    .status = QStringLiteral("published"),
                    .isFeatured = true,
                    .features = { QStringLiteral("One"), QStringLiteral("Two") },
                    .softwareVersion = QStringLiteral("1.0"),
                    .softwareKey = QStringLiteral("KEY-7") }));
            product = runTask(s.catalogue.product(id));
            QCOMPARE(product.price, 2500.5);
            QCOMPARE(product.features, QStringList({ "One", "Two" }));
            QCOMPARE(product.softwareKey, std::optional(QStringLiteral("KEY-7")));
            QVERIFY(product.isFeatured);
            // The list is read as well as the detail, because status and price label are parsed
            // there from a different reply. The id is compared too, so another published product
            // cannot satisfy the check.
            const std::vector<CatProduct> rows = runTask(s.catalogue.products());
            QVERIFY(std::any_of(rows.begin(), rows.end(), [&](const CatProduct &p) {
                return p.id == id && p.status == "published" && !p.priceLabel.isEmpty();
            }));
            // An empty draft has no name, and the server must answer with an error filed under
            // that field, not just with a status. The client's forms can then show the message
            // beside the right input.
            const ApiException refused = apiError(s.catalogue.updateProduct(id, {}));
            QCOMPARE(refused.statusCode(), 422);
            QVERIFY(!refused.firstError(QStringLiteral("name")).isEmpty());
            // Deleting needs a reason. This refused attempt comes before the real one because the
            // product must still exist: afterwards the server would answer 404 and the check on
            // the reason would prove nothing.
            const ApiException noReason = apiError(s.catalogue.deleteProduct(id, QString()));
            QCOMPARE(noReason.statusCode(), 422);
            QVERIFY(!noReason.firstError(QStringLiteral("reason")).isEmpty());
            runTask(s.catalogue.deleteProduct(id, QStringLiteral("Made by a test")));
            QCOMPARE(apiError(s.catalogue.product(id)).statusCode(), 404);
        } },
    { "tools: create, update, delete",
        [](CatalogueSession &s) {
            const qint64 id = s.newTool(QStringLiteral("Contract tool"));
            runTask(s.catalogue.updateTool(id,
                { .name = QStringLiteral("Contract tool 2"),
                    .version = QStringLiteral("2.0"),
                    .licenseKey = QStringLiteral("LIC-1"),
                    .price = 15000,
                    .status = QStringLiteral("archived") }));
            const CatToolDetail tool = runTask(s.catalogue.tool(id));
            QCOMPARE(tool.version, std::optional(QStringLiteral("2.0")));
            QCOMPARE(tool.licenseKey, std::optional(QStringLiteral("LIC-1")));
            // The price was sent as 15000 and is compared with 15000.0 because the field is a
            // double and QCOMPARE wants the same type on both sides.
            QCOMPARE(tool.price, 15000.0);
            QCOMPARE(tool.status, QStringLiteral("archived"));
            QVERIFY(!tool.installerName);
            QCOMPARE(apiError(s.catalogue.deleteTool(id, QString())).statusCode(), 422);
            runTask(s.catalogue.deleteTool(id, QStringLiteral("Made by a test")));
            QCOMPARE(apiError(s.catalogue.tool(id)).statusCode(), 404);
        } },
    { "scholarships: create, update, delete",
        [](CatalogueSession &s) {
            // The deadline goes out as a QDate and comes back as text in ISO order, so 5 March
            // 2030 must read as 2030-03-05. A swap of day and month would show here, since 3 and 5
            // are both valid months.
            const qint64 id = CatalogueSession::created(runTask(
                s.catalogue.createScholarship({ .title = QStringLiteral("Contract scholarship"),
                    .country = QStringLiteral("Kenya"),
                    .applyUrl = QStringLiteral("https://example.org/apply"),
                    .deadline = QDate(2030, 3, 5) })));
            CatScholarshipDetail item = runTask(s.catalogue.scholarship(id));
            QCOMPARE(item.deadline, std::optional(QStringLiteral("2030-03-05")));
            QCOMPARE(item.country, std::optional(QStringLiteral("Kenya")));
            runTask(s.catalogue.updateScholarship(id,
                { .title = QStringLiteral("Contract grant"),
                    .status = QStringLiteral("published"),
                    .isFeatured = true }));
            item = runTask(s.catalogue.scholarship(id));
            QCOMPARE(item.title, QStringLiteral("Contract grant"));
            // The link was set on creation and is absent from the update, and it must now be
            // empty. An update therefore clears a link that is left out, while a deadline that is
            // left out is kept. A caller that wants to keep the link has to send it again.
            QVERIFY(item.isFeatured && !item.applyUrl);
            // An update without a deadline leaves the stored one as it was.
            QCOMPARE(item.deadline, std::optional(QStringLiteral("2030-03-05")));
            QCOMPARE(apiError(s.catalogue.deleteScholarship(id, QString())).statusCode(), 422);
            runTask(s.catalogue.deleteScholarship(id, QStringLiteral("Made by a test")));
            QCOMPARE(apiError(s.catalogue.scholarship(id)).statusCode(), 404);
        } },
    { "plans: add, change, remove",
        [](CatalogueSession &s) {
            const qint64 id = s.newProduct(QStringLiteral("Contract plans"));
            // Creating a plan takes the product's id, while changing or deleting one takes the
            // plan's own id. The create call is not used as the source of that id; the row gets it
            // by reading the product, whose detail carries its plans.
            runTask(s.catalogue.createPlan(
                id, { .name = QStringLiteral("Six weeks"), .durationDays = 45, .price = 99.5 }));
            std::vector<CatPlan> plans = runTask(s.catalogue.product(id)).plans;
            QCOMPARE(plans.size(), 1u);
            QCOMPARE(plans.front().durationDays, std::optional<qint64>(45));
            QCOMPARE(plans.front().price, 99.5);
            QVERIFY(!plans.front().priceLabel.isEmpty());
            // Switching to a lifetime plan must drop the 45 days set above, so durationDays has to
            // read back empty. If the old number stayed, the plan would claim to be endless and to
            // run for 45 days at once.
            runTask(s.catalogue.updatePlan(plans.front().id,
                { .name = QStringLiteral("Forever"),
                    .durationType = QStringLiteral("lifetime"),
                    .status = QStringLiteral("inactive") }));
            plans = runTask(s.catalogue.product(id)).plans;
            QCOMPARE(plans.front().durationType, QStringLiteral("lifetime"));
            QVERIFY(!plans.front().durationDays);
            QCOMPARE(plans.front().status, QStringLiteral("inactive"));
            // The full wording is compared here, not just the status, so this check fails if the
            // server's validation text for a missing name changes.
            QCOMPARE(apiError(s.catalogue.createPlan(id, {})).firstError(QStringLiteral("name")),
                QStringLiteral("The name field is required."));
            QCOMPARE(
                apiError(s.catalogue.deletePlan(plans.front().id, QString())).statusCode(), 422);
            runTask(s.catalogue.deletePlan(plans.front().id, QStringLiteral("Made by a test")));
            QVERIFY(runTask(s.catalogue.product(id)).plans.empty());
        } },
    { "image: uploaded for each kind and served",
        [](CatalogueSession &s) {
            const QString png = writeImage(s.dir, QStringLiteral("cover.png"), 8, 6);
            QFile source(png);
            QVERIFY(source.open(QIODevice::ReadOnly));
            // The original bytes are kept so that the served picture can be compared with them
            // after the upload.
            const QByteArray bytes = source.readAll();
            const qint64 product = s.newProduct(QStringLiteral("Contract image"));
            runTask(s.catalogue.uploadImage(K::Products, product, png));
            const std::optional<QString> url = runTask(s.catalogue.product(product)).imageUrl;
            QVERIFY(url && url->contains(QStringLiteral("/media/")));
            // The address from the product's detail is fetched through the platform's own API
            // client. The result must equal the file byte for byte, so a server that scaled or
            // re-encoded the picture would fail here.
            ApiClient &api = s.platform.container.read(apiClientProvider);
            QCOMPARE(runTask(api.getBytes(*url)), bytes);
            const qint64 tool = s.newTool(QStringLiteral("Contract tool image"));
            runTask(s.catalogue.uploadImage(K::Tools, tool, png));
            QVERIFY(runTask(s.catalogue.tool(tool)).imageUrl);
            // This uses the first scholarship of the list instead of a new one, so that demo item
            // keeps the uploaded picture for the rest of the session.
            const qint64 scholarship = runTask(s.catalogue.scholarships()).front().id;
            runTask(s.catalogue.uploadImage(K::Scholarships, scholarship, png));
            QVERIFY(runTask(s.catalogue.scholarship(scholarship)).imageUrl);
            // The text file must be refused with the error under "image". Installer uploads report
            // theirs under "file", so the two kinds of upload cannot share one field name in the
            // client.
            const ApiException refused = apiError(
                s.catalogue.uploadImage(K::Products, product, s.file(QStringLiteral("notes.txt"))));
            QVERIFY(!refused.firstError(QStringLiteral("image")).isEmpty());
        } },
    { "installer: upload, replace, remove",
        [](CatalogueSession &s) {
            const qint64 product = s.newProduct(QStringLiteral("Contract installer"));
            qint64 sent = 0;
            // The callback keeps just the latest number of bytes done and ignores the total. It
            // holds sent by reference, which works because runTask finishes the upload before the
            // variable goes out of scope.
            const AdminCatalogueRepository::UploadProgress progress
                = [&](qint64 done, qint64) { sent = done; };
            runTask(s.catalogue.uploadInstaller(
                K::Products, product, s.file(QStringLiteral("setup.exe")), progress));
            // A value above zero shows that progress was reported and that bytes were counted. The
            // exact number is left open, because the request may count more than the 64 bytes of
            // the file.
            QVERIFY(sent > 0);
            QCOMPARE(runTask(s.catalogue.product(product)).installerName,
                std::optional(QStringLiteral("setup.exe")));
            // A second upload to the same product replaces the first, with no delete in between.
            // The new name also has another extension, msi instead of exe, so two accepted types
            // are covered. The empty braces pass no progress callback, which the upload must
            // accept.
            runTask(s.catalogue.uploadInstaller(
                K::Products, product, s.file(QStringLiteral("setup-2.msi")), {}));
            QCOMPARE(runTask(s.catalogue.product(product)).installerName,
                std::optional(QStringLiteral("setup-2.msi")));
            runTask(s.catalogue.deleteInstaller(K::Products, product));
            QVERIFY(!runTask(s.catalogue.product(product)).installerName);

            const qint64 tool = s.newTool(QStringLiteral("Contract tool file"));
            // The same calls are repeated with the tool kind, because the kind decides which item
            // the file belongs to. A product's id and a tool's id may be equal, so passing the
            // wrong kind could reach another item.
            runTask(s.catalogue.uploadInstaller(
                K::Tools, tool, s.file(QStringLiteral("tool.zip")), {}));
            QCOMPARE(runTask(s.catalogue.tool(tool)).installerName,
                std::optional(QStringLiteral("tool.zip")));
            runTask(s.catalogue.deleteInstaller(K::Tools, tool));
            QVERIFY(!runTask(s.catalogue.tool(tool)).installerName);
        } },
    { "installer: a wrong extension or a file over the limit is refused",
        [](CatalogueSession &s) {
            const qint64 product = s.newProduct(QStringLiteral("Contract refused file"));
            const ApiException wrongType = apiError(s.catalogue.uploadInstaller(
                K::Products, product, s.file(QStringLiteral("readme.txt")), {}));
            QCOMPARE(wrongType.statusCode(), 422);
            QVERIFY(!wrongType.firstError(QStringLiteral("file")).isEmpty());
            // The limit given to the server is 256 KB, so this file has 256 * 1024 + 1 = 262145
            // bytes, one more than allowed. The extension is a permitted one, which leaves the
            // size as the reason for the refusal.
            const QString large = s.file(QStringLiteral("large.exe"), kInstallerLimitKb * 1024 + 1);
            const ApiException tooLarge
                = apiError(s.catalogue.uploadInstaller(K::Products, product, large, {}));
            QCOMPARE(tooLarge.statusCode(), 422);
            QVERIFY(!tooLarge.firstError(QStringLiteral("file")).isEmpty());
            // Both refused uploads must leave no trace: the product still has no installer name.
            QVERIFY(!runTask(s.catalogue.product(product)).installerName);
        } },
};

} // namespace admin_catalogue_contract

// Connects the table to Qt Test. The session is built once before the first row and dropped after
// the last, since starting a platform for each row would cost far more than the requests
// themselves. The rows therefore run in table order on shared data.
class AdminCatalogueContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The session is built inside contract_rows::run like the row bodies, because starting the
    // platform or signing in can throw. Signing in has to come first, as the rows send admin
    // requests straight away.
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<admin_catalogue_contract::CatalogueSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    // Dropping the session here ends the platform once the last row is done, without waiting for
    // the test object itself to be destroyed.
    void cleanupTestCase() { m_session.reset(); }

    // Qt Test finds this by its name: a slot called calls_data fills the table for calls, which
    // then runs once for each row. Renaming one of the two without the other breaks the link.
    void calls_data() { contract_rows::addRows(admin_catalogue_contract::kRows); }
    void calls() { contract_rows::runRow(admin_catalogue_contract::kRows, *m_session); }

private:
    std::unique_ptr<admin_catalogue_contract::CatalogueSession> m_session;
};

ZELQA_TEST(AdminCatalogueContractTest);
#include "admin_catalogue_contract_test.moc"
