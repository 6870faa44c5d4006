/*
 * Builds a notification from one JSON object, throwing when the id is missing and giving the other
 * fields a default or leaving them unset.
 */
#include "models/member/app_notification.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

AppNotification AppNotification::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    if (!json::isPresent(obj, "id")) {
        throw JsonParseError("id", "missing");
    }
    AppNotification n;
    n.id = json::textForm(obj, "id");
    n.type = json::text(obj, "type", QStringLiteral("notification"));
    n.message = json::text(obj, "message");
    n.read = json::isTrue(obj, "read");
    n.createdAgo = json::optionalText(obj, "created_ago");
    n.orderId = json::optionalInteger(obj, "order_id");
    return n;
}
