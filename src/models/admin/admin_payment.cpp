/*
 * Builds a payment under review, with its proof pictures, from a server reply.
 * AdminPayment::fromJson fills a default payment from the top-level keys, then takes one value
 * each from the nested "customer" and "order" objects, and finally reads the proofs.
 */
#include "models/admin/admin_payment.h"

#include "core/json.h"

AdminProof AdminProof::fromJson(JsonView json)
{
    (void)json::requiredId(json);
    return { .path = json::text(json, "path"), .caption = json::optionalText(json, "caption") };
}

AdminPayment AdminPayment::fromJson(JsonView json)
{
    AdminPayment payment;
    payment.id = json::requiredId(json);
    payment.title = json::text(json, "title", payment.title);
    payment.customerName = json::text(json, "customer_name", payment.customerName);
    payment.amountLabel = json::text(json, "amount_label");
    payment.method = json::text(json, "method");
    // Kept as the raw word, with no enum behind it: isPending compares the text exactly, so an
    // absent status counts as pending.
    payment.status = json::text(json, "status", payment.status);
    payment.createdAgo = json::optionalText(json, "created_ago");
    payment.reference = json::optionalText(json, "reference");
    payment.adminNote = json::optionalText(json, "admin_note");
    if (const std::optional<JsonView> customer = json::optionalObject(json, "customer")) {
        payment.email = json::optionalText(*customer, "email");
    }
    // Only the order's number is taken from the nested object; a payment without an order keeps
    // orderNumber empty.
    if (const std::optional<JsonView> order = json::optionalObject(json, "order")) {
        payment.orderNumber = json::optionalText(*order, "order_number");
    }
    payment.proofs = json::listOf<AdminProof>(json, "proofs");
    return payment;
}
