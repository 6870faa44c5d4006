/*
 * Reads one subscription from a JSON object, falling back to the words the struct itself starts
 * with and keeping the expiry date and remaining time as text, unparsed.
 */
#include "models/member/subscription.h"

#include "core/json.h"

Subscription Subscription::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    Subscription subscription;
    subscription.id = json::requiredId(obj);
    subscription.product = json::text(obj, "product", QStringLiteral("—"));
    subscription.plan = json::optionalText(obj, "plan");
    subscription.status = json::text(obj, "status", QStringLiteral("active"));
    subscription.expiryDate = json::optionalText(obj, "expiry_date");
    subscription.expiresIn = json::text(obj, "expires_in");
    return subscription;
}
