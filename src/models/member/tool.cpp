/*
 * Reads one tool from a JSON object, taking the numeric price and its formatted label from
 * separate keys, so neither is worked out from the other.
 */
#include "models/member/tool.h"

#include "core/json.h"

Tool Tool::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    Tool tool;
    tool.id = json::requiredId(obj);
    tool.name = json::text(obj, "name");
    tool.slug = json::text(obj, "slug");
    tool.version = json::optionalText(obj, "version");
    tool.shortDescription = json::optionalText(obj, "short_description");
    tool.description = json::optionalText(obj, "description");
    tool.price = json::real(obj, "price");
    tool.priceLabel = json::text(obj, "price_label");
    return tool;
}
