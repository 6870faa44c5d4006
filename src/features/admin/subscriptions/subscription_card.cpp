/*
 * Decides which parts of a subscription card act as filter links and builds the delegate that
 * paints them. filterOf() is the single test of whether a field can narrow the list; linkOf()
 * turns its answer into a named link or plain text, with the name from linkNameOf(). A click comes
 * back to onLink as that name, is matched against kFields, and reaches onField as a subscription
 * and a field. Nothing here stores a filter: the receiver of onField does what follows.
 */
#include "features/admin/subscriptions/subscription_card.h"

#include "theme/theme_colors.h"

#include <array>

namespace subscription_card {

// The fields onLink can recognise. One that is missing here would still be painted as a link, but
// its click would call nothing.
constexpr std::array kFields { SubscriptionField::product, SubscriptionField::customer,
    SubscriptionField::plan, SubscriptionField::ends, SubscriptionField::device };

// filterOf() tests each id before it calls this, so the empty string for a missing id does not end
// up in a filter.
QString idText(std::optional<qint64> id)
{
    return id ? QString::number(*id) : QString();
}

} // namespace subscription_card

std::optional<SubscriptionFieldFilter> filterOf(
    const AdminSubscription &subscription, SubscriptionField field)
{
    using subscription_card::idText;
    switch (field) {
    case SubscriptionField::product:
        // The id is the value and the name only the label: product id 7 gives key "product", value
        // "7" and the product's name to show.
        if (subscription.productId) {
            return SubscriptionFieldFilter { QStringLiteral("product"),
                idText(subscription.productId), subscription.product };
        }
        break;
    case SubscriptionField::customer:
        // The key is "user", while linkNameOf() calls the same field "customer". Filter keys and
        // link names are separate sets of words and must not be swapped.
        if (subscription.userId) {
            return SubscriptionFieldFilter { QStringLiteral("user"), idText(subscription.userId),
                subscription.customerName };
        }
        break;
    case SubscriptionField::plan:
        // A plan id means something only within its product.
        if (subscription.plan && subscription.planId && subscription.productId) {
            return SubscriptionFieldFilter { QStringLiteral("plan"), idText(subscription.planId),
                *subscription.plan };
        }
        break;
    case SubscriptionField::ends:
        // The date text itself is the value: a date D gives value D and label "Ends D". The "Ends"
        // chip writes words such as "7d" or "past" under the same key.
        if (subscription.expiryDate) {
            return SubscriptionFieldFilter { QStringLiteral("expires"), *subscription.expiryDate,
                QStringLiteral("Ends ") + *subscription.expiryDate };
        }
        break;
    case SubscriptionField::device:
        if (subscription.device) {
            return SubscriptionFieldFilter { QStringLiteral("device"), *subscription.device,
                *subscription.device };
        }
        break;
    }
    // Reached through a break when the field lacks its id or text; linkOf() takes it as the sign
    // to paint plain text.
    return std::nullopt;
}

QString linkNameOf(SubscriptionField field)
{
    // The names must differ from each other, because onLink finds the field by its name alone and
    // does not stop at the first match.
    switch (field) {
    case SubscriptionField::product:
        return QStringLiteral("product");
    case SubscriptionField::customer:
        return QStringLiteral("customer");
    case SubscriptionField::plan:
        return QStringLiteral("plan");
    case SubscriptionField::ends:
        return QStringLiteral("ends");
    case SubscriptionField::device:
        return QStringLiteral("device");
    }
    return {};
}

namespace subscription_card {

/// `text` as a link of `field` in `color` where the field narrows the list; plain grey text
/// where it cannot (a name without its id, a plan without its product).
AdminCardDelegate<AdminSubscription>::Link linkOf(const AdminSubscription &subscription,
    const QString &text, SubscriptionField field, const QColor &color)
{
    // Only the primary colour, which marks a link, is swapped for grey. A plan without its product
    // turns grey, while a customer name without a user id keeps onSurface and merely loses its
    // link name.
    if (!filterOf(subscription, field)) {
        return { text, color == ThemeColors::primary ? CardDelegate::smallColor() : color, {} };
    }
    return { text, color, linkNameOf(field) };
}

} // namespace subscription_card

AdminCardDelegate<AdminSubscription> *subscriptionCards(
    std::function<void(const AdminSubscription &, SubscriptionField)> onField)
{
    using namespace subscription_card;
    using Delegate = AdminCardDelegate<AdminSubscription>;
    return new Delegate(
        { .title = [](const AdminSubscription &subscription) -> QString {
             // Reads the same as the three titleLinks pieces joined, so a change of wording
             // belongs in both.
             return subscription.product + QStringLiteral(" · ") + subscription.customerName;
         },
            .cornerBadge
            = [](const AdminSubscription &subscription) -> std::optional<Delegate::Badge> {
                return Delegate::Badge::status(subscription.status);
            },
            .titleLinks = [](const AdminSubscription &subscription) -> QList<Delegate::Link> {
                return { linkOf(subscription, subscription.product, SubscriptionField::product,
                             ThemeColors::onSurface),
                    { QStringLiteral(" · "), ThemeColors::onSurface, {} },
                    linkOf(subscription, subscription.customerName, SubscriptionField::customer,
                        ThemeColors::onSurface) };
            },
            .links = [](const AdminSubscription &subscription) -> QList<Delegate::Link> {
                QList<Delegate::Link> links;
                if (subscription.plan) {
                    links.append(linkOf(subscription, *subscription.plan, SubscriptionField::plan,
                        ThemeColors::primary));
                }
                if (subscription.expiryDate) {
                    links.append(
                        linkOf(subscription, QStringLiteral("ends ") + *subscription.expiryDate,
                            SubscriptionField::ends, ThemeColors::primary));
                }
                // Tests that a number is present, not its size: 0 still reads "0d left". It has no
                // link name, as no field of the enum stands for it.
                if (subscription.daysRemaining) {
                    links.append(
                        { QString::number(*subscription.daysRemaining) + QStringLiteral("d left"),
                            CardDelegate::smallColor(), {} });
                }
                if (subscription.device) {
                    links.append(linkOf(subscription, *subscription.device,
                        SubscriptionField::device, ThemeColors::primary));
                }
                if (subscription.account) {
                    links.append({ QStringLiteral("Account: ") + *subscription.account,
                        CardDelegate::smallColor(), {} });
                }
                return links;
            },
            .onLink =
                [onField = std::move(onField)](
                    const AdminSubscription &subscription, const QString &name) {
                    // The name "ends" passes product, customer and plan, matches the fourth field
                    // and calls onField with SubscriptionField::ends. Plain pieces have an empty
                    // name, which matches none of the five.
                    for (const SubscriptionField field : kFields) {
                        if (linkNameOf(field) == name && onField) {
                            onField(subscription, field);
                        }
                    }
                } },
        CardDelegate::Frame { .gap = 8, .padX = 16, .padY = 14 });
}
