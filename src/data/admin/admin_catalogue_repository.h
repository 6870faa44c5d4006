#pragma once

// The admin catalogue under "/admin/catalogue": products with their plans, research tools and
// scholarships, their images and downloadable files, with the providers the catalogue screens
// watch. Lists come whole, never paged.

#include "core/providers/provider_container.h"
#include "models/admin/admin_catalogue.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class ApiClient;

/// The three kinds of catalogue item, each a segment of the catalogue's paths.
enum class CatalogueKind { Products, Tools, Scholarships };

/// "products", "tools" or "scholarships".
[[nodiscard]] QString catalogueSegment(CatalogueKind kind);

/// What a product form sends. The software keys go out only while the type is "software".
struct ProductDraft
{
    QString name;
    QString description;
    double price = 0;
    QString type = QStringLiteral("subscription");
    QString status = QStringLiteral("draft");
    bool isFeatured = false;
    QStringList features;
    QString softwareVersion;
    QString softwareKey;
};

/// What a plan editor sends. The day count goes out only while the duration is "days".
struct PlanDraft
{
    QString name;
    QString description;
    QString durationType = QStringLiteral("days");
    qint64 durationDays = 30;
    double price = 0;
    QString status = QStringLiteral("active");
};

/// What a tool form sends.
struct ToolDraft
{
    QString name;
    QString description;
    QString version;
    QString licenseKey;
    double price = 0;
    QString status = QStringLiteral("draft");
    bool isFeatured = false;
};

/// What a scholarship form sends; without a deadline the key is left out.
struct ScholarshipDraft
{
    QString title;
    QString country;
    QString description;
    QString applyUrl;
    QString status = QStringLiteral("draft");
    bool isFeatured = false;
    std::optional<QDate> deadline;
};

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged:
/// an ApiException, or a JsonParseError for a reply of the wrong shape. A delete's reason is
/// already trimmed by the caller and travels in the DELETE request's body.
class AdminCatalogueRepository
{
public:
    /// Called on the UI thread as an upload goes out; `total` is above zero.
    using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

    explicit AdminCatalogueRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<std::vector<CatProduct>> products();
    QCoro::Task<std::vector<CatTool>> tools();
    QCoro::Task<std::vector<CatScholarship>> scholarships();
    QCoro::Task<CatProductDetail> product(qint64 id);
    QCoro::Task<CatToolDetail> tool(qint64 id);
    QCoro::Task<CatScholarshipDetail> scholarship(qint64 id);

    // A create returns the new item's id when the reply names one. Any 2xx reply means the
    // item exists, so a reply without the id is no failure: a retry would make a second one.
    QCoro::Task<std::optional<qint64>> createProduct(ProductDraft draft);
    QCoro::Task<> updateProduct(qint64 id, ProductDraft draft);
    QCoro::Task<> deleteProduct(qint64 id, QString reason);
    QCoro::Task<std::optional<qint64>> createTool(ToolDraft draft);
    QCoro::Task<> updateTool(qint64 id, ToolDraft draft);
    QCoro::Task<> deleteTool(qint64 id, QString reason);
    QCoro::Task<std::optional<qint64>> createScholarship(ScholarshipDraft draft);
    QCoro::Task<> updateScholarship(qint64 id, ScholarshipDraft draft);
    QCoro::Task<> deleteScholarship(qint64 id, QString reason);

    QCoro::Task<> createPlan(qint64 productId, PlanDraft draft);
    QCoro::Task<> updatePlan(qint64 planId, PlanDraft draft);
    QCoro::Task<> deletePlan(qint64 planId, QString reason);

    // Uploads stream the file at the local `path` as the form's one part, typed
    // application/octet-stream. A file that cannot be read fails with ApiException before
    // anything is sent.
    /// The part is named "image".
    QCoro::Task<> uploadImage(CatalogueKind kind, qint64 id, QString path);
    /// The part is named "file"; sent to installerPath(kind, id).
    QCoro::Task<> uploadInstaller(
        CatalogueKind kind, qint64 id, QString path, UploadProgress progress);
    /// Sent without a body.
    QCoro::Task<> deleteInstaller(CatalogueKind kind, qint64 id);

    /// A product's installer is its "software-file"; any other kind's is its "file".
    [[nodiscard]] static QString installerPath(CatalogueKind kind, qint64 id);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AdminCatalogueRepository> adminCatalogueRepositoryProvider;
extern const FutureProvider<std::vector<CatProduct>> adminCatProductsProvider;
extern const FutureProvider<std::vector<CatTool>> adminCatToolsProvider;
extern const FutureProvider<std::vector<CatScholarship>> adminCatScholarshipsProvider;
/// Keyed by the product's id.
extern const FutureFamily<CatProductDetail, qint64> adminCatProductProvider;
/// Keyed by the tool's id.
extern const FutureFamily<CatToolDetail, qint64> adminCatToolProvider;
/// Keyed by the scholarship's id.
extern const FutureFamily<CatScholarshipDetail, qint64> adminCatScholarshipProvider;
