/*
 * Builds an Order from a reply, together with its payments and its optional delivery.
 * Order::fromJson drives the rest: it hands the payment entries to OrderPayment through listOf and
 * passes itself on to OrderDelivery::maybe. Statuses are kept as the server's words, and the small
 * predicates of the structs compare them.
 */
#include "models/member/order.h"

#include "core/json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

OrderPayment OrderPayment::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    // Only the two labels are kept, but an entry without a numeric id is not a payment.
    (void)json::requiredId(obj);
    OrderPayment payment;
    payment.amountLabel = json::text(obj, "amount_label");
    payment.status = json::text(obj, "status");
    return payment;
}

std::optional<OrderDelivery> OrderDelivery::maybe(JsonView order)
{
    // Expects the whole order and finds "delivery" in it; do not pass the delivery object itself.
    return json::optionalRecord<OrderDelivery>(order, "delivery");
}

OrderDelivery OrderDelivery::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    OrderDelivery delivery;
    delivery.type = json::text(obj, "type", QStringLiteral("software"));
    // With the fallbacks, a delivery that names neither type nor state counts as software that is
    // still waiting.
    delivery.state = json::text(obj, "state", QStringLiteral("waiting"));
    delivery.key = json::optionalText(obj, "key");
    delivery.fileName = json::optionalText(obj, "file_name");
    delivery.downloadUrl = json::optionalText(obj, "download_url");
    delivery.expiresAt = json::dateTime(obj, "expires_at");
    return delivery;
}

Order Order::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    Order order;
    order.id = json::requiredId(obj);
    order.orderNumber = json::text(obj, "order_number");
    order.title = json::text(obj, "title", QStringLiteral("Order"));
    order.plan = json::optionalText(obj, "plan");
    order.amountLabel = json::text(obj, "amount_label");
    // An order without a status therefore answers true to isPending().
    order.status = json::text(obj, "status", QStringLiteral("pending"));
    order.canCancel = json::isTrue(obj, "can_cancel");
    order.createdAgo = json::optionalText(obj, "created_ago");
    order.paymentInstructions = json::optionalText(obj, "payment_instructions");
    order.rejectionReason = json::optionalText(obj, "rejection_reason");
    order.payments = json::listOf<OrderPayment>(obj, "payments");
    order.delivery = OrderDelivery::maybe(obj);
    return order;
}

bool Order::hasPendingPayment() const
{
    // Looks at the payments only, not at the order's own status: a pending order with no payments
    // gives false.
    return std::any_of(payments.begin(), payments.end(),
        [](const OrderPayment &payment) { return payment.isPending(); });
}
