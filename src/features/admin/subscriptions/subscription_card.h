#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/admin_system.h"

#include <functional>
#include <optional>

/// The fields of a subscription card that narrow the list to their value.
enum class SubscriptionField { product, customer, plan, ends, device };

/// The filter a card field sets: its key, value and the label its chip shows.
struct SubscriptionFieldFilter
{
    QString key;
    QString value;
    QString label;

    friend bool operator==(const SubscriptionFieldFilter &, const SubscriptionFieldFilter &)
        = default;
};

/// The filter a click on `field` of `subscription` sets; nothing where the field cannot filter
/// (no id behind the name, a plan of no known product, a field not shown).
[[nodiscard]] std::optional<SubscriptionFieldFilter> filterOf(
    const AdminSubscription &subscription, SubscriptionField field);

/// The name of `field`'s link on a card.
[[nodiscard]] QString linkNameOf(SubscriptionField field);

/// Paints the subscriptions of the admin list: the product and the customer in bold with the
/// status badge at the line's end, then a wrapping line of the plan, the end date, the days
/// left, the device and the account. The fields that filter are links: a click on one calls
/// `onField` and opens nothing; a click anywhere else opens the card as usual.
[[nodiscard]] AdminCardDelegate<AdminSubscription> *subscriptionCards(
    std::function<void(const AdminSubscription &, SubscriptionField)> onField);
