/*
 * Reads a platform account from JSON with one set of keys for list row and detail alike, building
 * its subscriptions and orders as nested records through their own types.
 */
#include "models/admin/admin_user.h"

#include "core/json.h"

AdminUserSubscription AdminUserSubscription::fromJson(JsonView json)
{
    AdminUserSubscription subscription;
    subscription.product = json::text(json, "product", subscription.product);
    subscription.status = json::text(json, "status");
    subscription.endsAt = json::optionalText(json, "ends_at");
    return subscription;
}

AdminUser AdminUser::fromJson(JsonView json)
{
    AdminUser user;
    user.id = json::requiredId(json);
    user.name = json::text(json, "name");
    user.email = json::text(json, "email");
    // An absent status keeps the default "active", so isSuspended() is false for such an account.
    user.status = json::text(json, "status", user.status);
    user.isAdmin = json::isTrue(json, "is_admin");
    user.ordersCount = json::integer(json, "orders_count");
    user.activeSubscriptionsCount = json::integer(json, "active_subscriptions_count");
    user.role = json::optionalText(json, "role");
    // Both lists are read for a list row too.
    user.subscriptions = json::listOf<AdminUserSubscription>(json, "subscriptions");
    user.orders = json::listOf<AdminOrder>(json, "orders");
    return user;
}
