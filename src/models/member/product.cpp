/*
 * Reads catalogue products and their plans; Product::fromJson passes the "plans" entries to
 * ProductPlan::fromJson. Product and plan both need an id.
 */
#include "models/member/product.h"

#include "core/json.h"

ProductPlan ProductPlan::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ProductPlan plan;
    plan.id = json::requiredId(obj);
    plan.name = json::text(obj, "name");
    plan.description = json::optionalText(obj, "description");
    plan.duration = json::text(obj, "duration");
    plan.price = json::real(obj, "price");
    return plan;
}

Product Product::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    Product product;
    product.id = json::requiredId(obj);
    product.name = json::text(obj, "name");
    product.slug = json::text(obj, "slug");
    product.imageUrl = json::optionalText(obj, "image_url");
    product.isFeatured = json::isTrue(obj, "is_featured");
    product.shortDescription = json::optionalText(obj, "short_description");
    product.description = json::optionalText(obj, "description");
    // Read from its own key, not counted from plans: a summary with "plans_count" 3 and no "plans"
    // gives 3 beside an empty list.
    product.plansCount = json::integer(obj, "plans_count");
    // Stays empty when no price is sent, so it cannot be mistaken for a price of 0.
    product.fromPrice = json::optionalReal(obj, "from_price");
    product.features = json::textForms(obj, "features");
    product.plans = json::listOf<ProductPlan>(obj, "plans");
    return product;
}
