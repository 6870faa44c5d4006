/*
 * Builds the paths, JSON bodies and upload forms for catalogue items and sends them through the
 * shared ApiClient. The helpers in the namespace do the shaping: a kind selects the path segment,
 * a draft becomes a body, and a create's reply is searched for the new id. The repository methods
 * mostly pair one path with one body. Creates and uploads hand their finished data to shared
 * coroutines, while updates and deletes await the client themselves and drop the reply. The
 * providers at the end cover the reads only.
 */
#include "data/admin/admin_catalogue_repository.h"

#include "core/api_client.h"
#include "core/format.h"
#include "core/json.h"
#include "data/admin/admin_repository.h"

#include <nlohmann/json.hpp>

namespace admin_catalogue_api {

// The rest must bring its own slash: itemPath(CatalogueKind::Tools, 5, u"/image") gives
// "/admin/catalogue/tools/5/image".
QString itemPath(CatalogueKind kind, qint64 id, QStringView rest = {})
{
    return QStringLiteral("/admin/catalogue/") + catalogueSegment(kind) + u'/' + QString::number(id)
        + rest.toString();
}

// An existing plan is addressed by its own id alone, without its product; only createPlan goes
// through the product's path.
QString planPath(qint64 planId)
{
    return QStringLiteral("/admin/catalogue/plans/") + QString::number(planId);
}

QString listPath(CatalogueKind kind)
{
    return QStringLiteral("/admin/catalogue/") + catalogueSegment(kind);
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// An empty reason is still sent, as "", so the key is present in each delete that uses this body.
Json reasonBody(const QString &reason)
{
    Json body = Json::object();
    body["reason"] = utf8(reason);
    return body;
}

Json productBody(const ProductDraft &draft)
{
    // Starts as an array on purpose: a default Json is null, so a product without features would
    // otherwise send null instead of [].
    Json features = Json::array();
    for (const QString &feature : draft.features) {
        features.push_back(utf8(feature));
    }
    Json body = Json::object();
    body["name"] = utf8(draft.name);
    body["description"] = utf8(draft.description);
    body["price"] = draft.price;
    body["type"] = utf8(draft.type);
    body["status"] = utf8(draft.status);
    body["is_featured"] = draft.isFeatured;
    body["features"] = std::move(features);
    // The draft may still hold a version and key after its type was changed; they are ignored
    // then, and the body does not mention them at all.
    if (draft.type == QLatin1String("software")) {
        body["software_version"] = utf8(draft.softwareVersion);
        body["software_key"] = utf8(draft.softwareKey);
    }
    return body;
}

Json planBody(const PlanDraft &draft)
{
    Json body = Json::object();
    body["name"] = utf8(draft.name);
    body["description"] = utf8(draft.description);
    body["duration_type"] = utf8(draft.durationType);
    // The draft keeps its day count under any duration type, 30 by default. With "days" the body
    // carries duration_days 30; with another type the count is dropped.
    if (draft.durationType == QLatin1String("days")) {
        body["duration_days"] = draft.durationDays;
    }
    body["price"] = draft.price;
    body["status"] = utf8(draft.status);
    return body;
}

// Unlike a product's software fields, the version and license key go out unconditionally, as ""
// when empty.
Json toolBody(const ToolDraft &draft)
{
    Json body = Json::object();
    body["name"] = utf8(draft.name);
    body["description"] = utf8(draft.description);
    body["version"] = utf8(draft.version);
    body["license_key"] = utf8(draft.licenseKey);
    body["price"] = draft.price;
    body["status"] = utf8(draft.status);
    body["is_featured"] = draft.isFeatured;
    return body;
}

// The item's name travels as "title" here, where the other bodies use "name". Empty texts are sent
// as "", but an unset deadline adds no key, not even null.
Json scholarshipBody(const ScholarshipDraft &draft)
{
    Json body = Json::object();
    body["title"] = utf8(draft.title);
    body["country"] = utf8(draft.country);
    body["description"] = utf8(draft.description);
    body["apply_url"] = utf8(draft.applyUrl);
    body["status"] = utf8(draft.status);
    body["is_featured"] = draft.isFeatured;
    if (draft.deadline) {
        body["deadline"] = utf8(format::serverDate(*draft.deadline));
    }
    return body;
}

// The item exists once the server said yes, whatever the reply holds: its id is read from
// "data", else from the reply itself, and is simply absent when neither names one.
std::optional<qint64> createdId(JsonView reply)
{
    // A reply that is a list or a bare value has no keys to search, so it is turned away before
    // find().
    if (!reply.isObject()) {
        return std::nullopt;
    }
    const std::optional<JsonView> data = reply.find("data");
    // An object under "data" wins even when it holds no id: {"data": {}, "id": 7} gives nullopt,
    // while {"data": [], "id": 7} falls back to the reply and gives 7.
    const JsonView holder = data && data->isObject() ? *data : reply;
    const std::optional<JsonView> id = holder.find("id");
    if (!id || !id->isNumber()) {
        return std::nullopt;
    }
    // Only the id lookup is guarded; errors of the request itself were raised earlier, in
    // create(), and still reach the caller.
    try {
        return json::requiredId(holder);
    } catch (const JsonParseError &) {
        return std::nullopt; // a number out of range names no item
    }
}

// The body is taken by value and lives in the coroutine while the request runs. The client is held
// by reference and must outlive the task.
QCoro::Task<std::optional<qint64>> create(ApiClient &api, CatalogueKind kind, Json body)
{
    const JsonDocument reply = co_await api.post(listPath(kind), std::move(body));
    co_return createdId(reply);
}

/// The one file part of an upload: the file as it is, under its own name, typed as plain
/// bytes whatever its extension says; the server judges the file itself.
MultipartForm uploadForm(const QString &name, const QString &path)
{
    MultipartForm form;
    // Here `name` is the form part's name, "image" or "file", not the file's name on disk.
    form.addFile(name, path, QStringLiteral("application/octet-stream"));
    return form;
}

// Awaits the post and drops its reply, which turns the client's result into a plain Task<>. Path
// and form are taken by value because the callers return before the upload ends.
QCoro::Task<> upload(ApiClient &api, QString path, MultipartForm form)
{
    co_await api.post(std::move(path), std::move(form));
}

} // namespace admin_catalogue_api

using namespace admin_catalogue_api;

// The switch has no default, so compilers can warn when a new kind lacks a case. The return after
// it covers Scholarships and would also catch such a kind, sending its requests to the scholarship
// paths.
QString catalogueSegment(CatalogueKind kind)
{
    switch (kind) {
    case CatalogueKind::Products:
        return QStringLiteral("products");
    case CatalogueKind::Tools:
        return QStringLiteral("tools");
    case CatalogueKind::Scholarships:
        break;
    }
    return QStringLiteral("scholarships");
}

// Upload and delete both take their address from here, so they cannot drift apart. Product 5 gives
// "/admin/catalogue/products/5/software-file", tool 5 gives "/admin/catalogue/tools/5/file".
QString AdminCatalogueRepository::installerPath(CatalogueKind kind, qint64 id)
{
    return itemPath(kind, id, kind == CatalogueKind::Products ? u"/software-file" : u"/file");
}

QCoro::Task<std::vector<CatProduct>> AdminCatalogueRepository::products()
{
    const JsonDocument reply = co_await m_api.get(listPath(CatalogueKind::Products));
    co_return admin_data::list<CatProduct>(reply);
}

QCoro::Task<std::vector<CatTool>> AdminCatalogueRepository::tools()
{
    const JsonDocument reply = co_await m_api.get(listPath(CatalogueKind::Tools));
    co_return admin_data::list<CatTool>(reply);
}

QCoro::Task<std::vector<CatScholarship>> AdminCatalogueRepository::scholarships()
{
    const JsonDocument reply = co_await m_api.get(listPath(CatalogueKind::Scholarships));
    co_return admin_data::list<CatScholarship>(reply);
}

QCoro::Task<CatProductDetail> AdminCatalogueRepository::product(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(itemPath(CatalogueKind::Products, id));
    co_return json::dataRecord<CatProductDetail>(reply);
}

QCoro::Task<CatToolDetail> AdminCatalogueRepository::tool(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(itemPath(CatalogueKind::Tools, id));
    co_return json::dataRecord<CatToolDetail>(reply);
}

QCoro::Task<CatScholarshipDetail> AdminCatalogueRepository::scholarship(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(itemPath(CatalogueKind::Scholarships, id));
    co_return json::dataRecord<CatScholarshipDetail>(reply);
}

// Not a coroutine itself: the body is complete before create() is called and is moved into it, so
// nothing refers to the draft once this returns. The name `create` resolves to the namespace's
// helper; a member of that name would hide it.
QCoro::Task<std::optional<qint64>> AdminCatalogueRepository::createProduct(ProductDraft draft)
{
    return create(m_api, CatalogueKind::Products, productBody(draft));
}

// Sends the same full body as a create, not just the changed fields, so the draft must hold the
// values that are to stay.
QCoro::Task<> AdminCatalogueRepository::updateProduct(qint64 id, ProductDraft draft)
{
    Json body = productBody(draft);
    co_await m_api.put(itemPath(CatalogueKind::Products, id), std::move(body));
}

// The reason needs a body on the DELETE request; deleteInstaller, which takes no reason, sends
// none.
QCoro::Task<> AdminCatalogueRepository::deleteProduct(qint64 id, QString reason)
{
    Json body = reasonBody(reason);
    co_await m_api.del(itemPath(CatalogueKind::Products, id), std::move(body));
}

QCoro::Task<std::optional<qint64>> AdminCatalogueRepository::createTool(ToolDraft draft)
{
    return create(m_api, CatalogueKind::Tools, toolBody(draft));
}

QCoro::Task<> AdminCatalogueRepository::updateTool(qint64 id, ToolDraft draft)
{
    Json body = toolBody(draft);
    co_await m_api.put(itemPath(CatalogueKind::Tools, id), std::move(body));
}

QCoro::Task<> AdminCatalogueRepository::deleteTool(qint64 id, QString reason)
{
    Json body = reasonBody(reason);
    co_await m_api.del(itemPath(CatalogueKind::Tools, id), std::move(body));
}

QCoro::Task<std::optional<qint64>> AdminCatalogueRepository::createScholarship(
    ScholarshipDraft draft)
{
    return create(m_api, CatalogueKind::Scholarships, scholarshipBody(draft));
}

QCoro::Task<> AdminCatalogueRepository::updateScholarship(qint64 id, ScholarshipDraft draft)
{
    Json body = scholarshipBody(draft);
    co_await m_api.put(itemPath(CatalogueKind::Scholarships, id), std::move(body));
}

QCoro::Task<> AdminCatalogueRepository::deleteScholarship(qint64 id, QString reason)
{
    Json body = reasonBody(reason);
    co_await m_api.del(itemPath(CatalogueKind::Scholarships, id), std::move(body));
}

// Gives no id back, unlike the item creates: the reply is awaited for failure only.
QCoro::Task<> AdminCatalogueRepository::createPlan(qint64 productId, PlanDraft draft)
{
    Json body = planBody(draft);
    co_await m_api.post(itemPath(CatalogueKind::Products, productId, u"/plans"), std::move(body));
}

QCoro::Task<> AdminCatalogueRepository::updatePlan(qint64 planId, PlanDraft draft)
{
    Json body = planBody(draft);
    co_await m_api.put(planPath(planId), std::move(body));
}

QCoro::Task<> AdminCatalogueRepository::deletePlan(qint64 planId, QString reason)
{
    Json body = reasonBody(reason);
    co_await m_api.del(planPath(planId), std::move(body));
}

// Returns the task of upload() directly; the form already holds its own part, so the local path
// need not outlive this call.
QCoro::Task<> AdminCatalogueRepository::uploadImage(CatalogueKind kind, qint64 id, QString path)
{
    return upload(m_api, itemPath(kind, id, u"/image"), uploadForm(QStringLiteral("image"), path));
}

QCoro::Task<> AdminCatalogueRepository::uploadInstaller(
    CatalogueKind kind, qint64 id, QString path, UploadProgress progress)
{
    MultipartForm form = uploadForm(QStringLiteral("file"), path);
    // An empty std::function throws when called, so the callback is registered only when the
    // caller gave one.
    if (progress) {
        form.onProgress(std::move(progress));
    }
    return upload(m_api, installerPath(kind, id), std::move(form));
}

QCoro::Task<> AdminCatalogueRepository::deleteInstaller(CatalogueKind kind, qint64 id)
{
    co_await m_api.del(installerPath(kind, id));
}

// The repository keeps a reference to the container's client, which therefore has to outlive it.
const ServiceProvider<AdminCatalogueRepository> adminCatalogueRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<AdminCatalogueRepository>(c.read(apiClientProvider));
    });

// Watches no filter cell, unlike the account and asset lists: the request takes no parameters, so
// narrowing the list is left to whoever reads it.
const FutureProvider<std::vector<CatProduct>> adminCatProductsProvider(
    [](Ref ref) { return ref.read(adminCatalogueRepositoryProvider).products(); });

const FutureProvider<std::vector<CatTool>> adminCatToolsProvider(
    [](Ref ref) { return ref.read(adminCatalogueRepositoryProvider).tools(); });

const FutureProvider<std::vector<CatScholarship>> adminCatScholarshipsProvider(
    [](Ref ref) { return ref.read(adminCatalogueRepositoryProvider).scholarships(); });

// The id is part of the family's key, so two products load separately; the tool and scholarship
// families below work the same way.
const FutureFamily<CatProductDetail, qint64> adminCatProductProvider(
    [](Ref ref, qint64 id) { return ref.read(adminCatalogueRepositoryProvider).product(id); });

const FutureFamily<CatToolDetail, qint64> adminCatToolProvider(
    [](Ref ref, qint64 id) { return ref.read(adminCatalogueRepositoryProvider).tool(id); });

const FutureFamily<CatScholarshipDetail, qint64> adminCatScholarshipProvider(
    [](Ref ref, qint64 id) { return ref.read(adminCatalogueRepositoryProvider).scholarship(id); });
