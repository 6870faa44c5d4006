/*
 * Reads a product from JSON together with its feature texts and its plans, which go through the
 * local list helper and json::listOf.
 */
#include "models/product.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

namespace {

/// Each element of the list in its text form; missing or null gives none.
QStringList textForms(const Json &obj, std::string_view key)
{
    QStringList texts;
    const auto it = obj.find(key);
    // The test for the end must come first, as the iterator may not be dereferenced there.
    if (it == obj.end() || it->is_null()) {
        return texts;
    }
    if (!it->is_array()) {
        // A lone value such as "features": "fast" is refused under its key, not taken as a list of
        // one.
        throw JsonParseError(std::string(key), "expected a list");
    }
    texts.reserve(qsizetype(it->size()));
    for (const Json &element : *it) {
        // Order and duplicates are kept; ["PDF", 12] gives "PDF" and "12".
        texts.append(json::textForm(element));
    }
    return texts;
}

} // namespace

ProductPlan ProductPlan::fromJson(const Json &json)
{
    const Json &obj = json::object(json);
    ProductPlan plan;
    plan.id = json::requiredId(obj);
    plan.name = json::text(obj, "name");
    plan.description = json::optionalText(obj, "description");
    plan.duration = json::text(obj, "duration");
    plan.price = json::real(obj, "price");
    return plan;
}

Product Product::fromJson(const Json &json)
{
    const Json &obj = json::object(json);
    Product product;
    product.id = json::requiredId(obj);
    product.name = json::text(obj, "name");
    product.slug = json::text(obj, "slug");
    product.imageUrl = json::optionalText(obj, "image_url");
    product.isFeatured = json::isTrue(obj, "is_featured");
    product.shortDescription = json::optionalText(obj, "short_description");
    product.description = json::optionalText(obj, "description");
    product.plansCount = json::integer(obj, "plans_count");
    // Optional, so that a product without a starting price can be told from one that costs 0.
    product.fromPrice = json::optionalReal(obj, "from_price");
    product.features = textForms(obj, "features");
    product.plans = json::listOf<ProductPlan>(obj, "plans");
    return product;
}
