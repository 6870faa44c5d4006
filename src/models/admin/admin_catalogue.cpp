/*
 * Turns the catalogue's JSON into plain records: each fromJson takes the reply as an object,
 * starts from a record with its default values and fills it key by key. The two detail records
 * that carry a stored file look it up through the shared storedFileName, and a product's plans are
 * read as a list of CatPlan. A parse error is caught in one place only, to add the enclosing key,
 * and then travels on, so the caller gets either a finished record or the exception.
 */
#include "models/admin/admin_catalogue.h"

#include "core/json.h"

namespace admin_catalogue_records {

/// The stored file under `key`: its "name" (or `unnamed`) when the map says "has_file" true.
std::optional<QString> storedFileName(JsonView obj, std::string_view key, const QString &unnamed)
{
    const std::optional<JsonView> file = json::optionalObject(obj, key);
    // The flag decides, not the name: {"name": "setup.exe"} without a true "has_file" gives
    // nothing, so an empty result means that no file is stored.
    if (!file || !json::isTrue(*file, "has_file")) {
        return std::nullopt;
    }
    // This read looks inside the nested object, where an error knows only "name"; the handler adds
    // `key`, so that the path also tells which file entry was bad.
    try {
        return json::text(*file, "name", unnamed);
    } catch (const JsonParseError &e) {
        throw e.inside(key);
    }
}

} // namespace admin_catalogue_records

CatProduct CatProduct::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    CatProduct product;
    product.id = json::requiredId(obj);
    product.name = json::text(obj, "name");
    // The record's initial value doubles as the fallback, so an absent "type" reads "subscription"
    // and the default is written in the header alone. "status" works the same way here and in the
    // records below.
    product.type = json::text(obj, "type", product.type);
    product.priceLabel = json::text(obj, "price_label");
    product.status = json::text(obj, "status", product.status);
    product.plansCount = json::integer(obj, "plans_count");
    product.ordersCount = json::integer(obj, "orders_count");
    product.isFeatured = json::isTrue(obj, "is_featured");
    return product;
}

CatPlan CatPlan::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    CatPlan plan;
    plan.id = json::requiredId(obj);
    plan.name = json::text(obj, "name");
    plan.description = json::optionalText(obj, "description");
    plan.durationType = json::text(obj, "duration_type", plan.durationType);
    plan.durationDays = json::optionalInteger(obj, "duration_days");
    plan.durationLabel = json::text(obj, "duration_label");
    // The number and the server's wording of it are read independently; nothing here checks that
    // the two agree.
    plan.price = json::real(obj, "price");
    plan.priceLabel = json::text(obj, "price_label");
    plan.status = json::text(obj, "status", plan.status);
    return plan;
}

CatProductDetail CatProductDetail::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    CatProductDetail product;
    // Comes before the id, and the first failing read ends the parse, so moving this line changes
    // which error a reply with several bad fields gives. "Installer" is the name of a stored file
    // that the server left unnamed.
    product.installerName = admin_catalogue_records::storedFileName(
        obj, "software_file", QStringLiteral("Installer"));
    product.id = json::requiredId(obj);
    product.name = json::text(obj, "name");
    product.description = json::optionalText(obj, "description");
    product.features = json::textForms(obj, "features");
    product.price = json::real(obj, "price");
    product.type = json::text(obj, "type", product.type);
    product.status = json::text(obj, "status", product.status);
    product.isFeatured = json::isTrue(obj, "is_featured");
    product.softwareVersion = json::optionalText(obj, "software_version");
    product.softwareKey = json::optionalText(obj, "software_key");
    product.imageUrl = json::optionalText(obj, "image_url");
    product.plans = json::listOf<CatPlan>(obj, "plans");
    return product;
}

CatTool CatTool::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    CatTool tool;
    tool.id = json::requiredId(obj);
    tool.name = json::text(obj, "name");
    tool.priceLabel = json::text(obj, "price_label");
    tool.status = json::text(obj, "status", tool.status);
    tool.ordersCount = json::integer(obj, "orders_count");
    tool.version = json::optionalText(obj, "version");
    tool.isFeatured = json::isTrue(obj, "is_featured");
    return tool;
}

CatToolDetail CatToolDetail::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    CatToolDetail tool;
    // The same lookup as for a product, but under "file" instead of "software_file"; an unnamed
    // file is called "Tool file".
    tool.installerName
        = admin_catalogue_records::storedFileName(obj, "file", QStringLiteral("Tool file"));
    tool.id = json::requiredId(obj);
    tool.name = json::text(obj, "name");
    tool.description = json::optionalText(obj, "description");
    tool.version = json::optionalText(obj, "version");
    tool.licenseKey = json::optionalText(obj, "license_key");
    tool.price = json::real(obj, "price");
    tool.status = json::text(obj, "status", tool.status);
    tool.isFeatured = json::isTrue(obj, "is_featured");
    tool.imageUrl = json::optionalText(obj, "image_url");
    return tool;
}

CatScholarship CatScholarship::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    CatScholarship item;
    item.id = json::requiredId(obj);
    item.title = json::text(obj, "title");
    item.country = json::optionalText(obj, "country");
    item.status = json::text(obj, "status", item.status);
    // The deadline stays text and is never compared with today's date here. Whether it has passed
    // comes from "is_expired" alone.
    item.deadline = json::optionalText(obj, "deadline");
    item.isExpired = json::isTrue(obj, "is_expired");
    item.isFeatured = json::isTrue(obj, "is_featured");
    return item;
}

CatScholarshipDetail CatScholarshipDetail::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    // The single item reads no "is_expired"; only the list row carries that verdict.
    CatScholarshipDetail item;
    item.id = json::requiredId(obj);
    item.title = json::text(obj, "title");
    item.country = json::optionalText(obj, "country");
    item.description = json::optionalText(obj, "description");
    item.deadline = json::optionalText(obj, "deadline");
    item.applyUrl = json::optionalText(obj, "apply_url");
    item.status = json::text(obj, "status", item.status);
    item.isFeatured = json::isTrue(obj, "is_featured");
    item.imageUrl = json::optionalText(obj, "image_url");
    return item;
}
