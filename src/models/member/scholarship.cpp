/*
 * Reads one scholarship offer from its JSON object, with the id as the one required key. Both
 * flags are taken from the reply, so expiry is not worked out from the deadline label, which is
 * kept as plain text.
 */
#include "models/member/scholarship.h"

#include "core/json.h"

Scholarship Scholarship::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    Scholarship scholarship;
    scholarship.id = json::requiredId(obj);
    scholarship.title = json::text(obj, "title");
    scholarship.slug = json::text(obj, "slug");
    scholarship.country = json::optionalText(obj, "country");
    scholarship.isFeatured = json::isTrue(obj, "is_featured");
    scholarship.shortDescription = json::optionalText(obj, "short_description");
    scholarship.description = json::optionalText(obj, "description");
    scholarship.deadlineLabel = json::optionalText(obj, "deadline_label");
    scholarship.isExpired = json::isTrue(obj, "is_expired");
    scholarship.applyUrl = json::optionalText(obj, "apply_url");
    return scholarship;
}
