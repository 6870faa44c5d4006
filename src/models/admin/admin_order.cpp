/*
 * Builds an admin order and its payment lines from a server reply. AdminOrder::fromJson starts
 * from a default order and overwrites it key by key, reading the nested "customer" object and the
 * "payments" list along the way. The status word passes through statusOf, which pairs it with an
 * enum value that isConfirmed can test. Amounts stay as label text, so no arithmetic happens here.
 */
#include "models/admin/admin_order.h"

#include "core/json.h"

AdminOrderPayment AdminOrderPayment::fromJson(JsonView json)
{
    (void)json::requiredId(json);
    // Designated initializers must follow the order in which the struct declares its fields, so
    // moving a field in the header means moving it here too.
    return { .amountLabel = json::text(json, "amount_label"),
        .method = json::text(json, "method"),
        .status = json::text(json, "status"),
        .reference = json::optionalText(json, "reference") };
}

AdminOrder AdminOrder::fromJson(JsonView json)
{
    AdminOrder order;
    order.id = json::requiredId(json);
    order.orderNumber = json::text(json, "order_number");
    // The field's own initial value is passed as the fallback, which keeps the default in the
    // header alone: without a "title" the order stays "Order".
    order.title = json::text(json, "title", order.title);
    order.customerName = json::text(json, "customer_name", order.customerName);
    order.plan = json::optionalText(json, "plan");
    order.amountLabel = json::text(json, "amount_label");
    // The fallback is the word "pending" rather than the enum value, so an absent status takes the
    // same path through the table as a sent one and ends as Pending.
    order.status = statusOf(json::text(json, "status", order.status.text));
    order.createdAgo = json::optionalText(json, "created_ago");
    order.rejectionReason = json::optionalText(json, "rejection_reason");
    // The e-mail sits one level down. Without a customer object it stays empty, and the rest of
    // the order is still read.
    if (const std::optional<JsonView> customer = json::optionalObject(json, "customer")) {
        order.email = json::optionalText(*customer, "email");
    }
    order.paymentInstructions = json::optionalText(json, "payment_instructions");
    order.payments = json::listOf<AdminOrderPayment>(json, "payments");
    order.kind = json::optionalText(json, "kind");
    order.typeLabel = json::optionalText(json, "type_label");
    order.displayStatus = json::optionalText(json, "display_status");
    order.displayStatusLabel = json::optionalText(json, "display_status_label");
    order.isRenewal = json::isTrue(json, "is_renewal");
    order.renewsOrderNumber = json::optionalText(json, "renews_order_number");
    order.wasRenewed = json::isTrue(json, "was_renewed");
    return order;
}

StatusWord<AdminOrderStatus> AdminOrder::statusOf(const QString &word)
{
    // Unknown has no entry because no server word stands for it. A new status needs both an enum
    // value and a pair here.
    static constexpr std::pair<const char *, AdminOrderStatus> known[] {
        { "pending", AdminOrderStatus::Pending }, { "paid", AdminOrderStatus::Paid },
        { "active", AdminOrderStatus::Active }, { "expired", AdminOrderStatus::Expired },
        { "renewed", AdminOrderStatus::Renewed }, { "confirmed", AdminOrderStatus::Confirmed },
        { "rejected", AdminOrderStatus::Rejected }, { "cancelled", AdminOrderStatus::Cancelled }
    };
    return StatusWord<AdminOrderStatus>::of(word, known);
}
