/*
 * Reads payments and the ways to pay from JSON objects into value structs, each on its own and
 * without shared state.
 */
#include "models/member/payment.h"

#include "core/json.h"

Payment Payment::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    Payment payment;
    // A payment without an id fails the parse, while a missing title or status takes the fallback
    // word given below.
    payment.id = json::requiredId(obj);
    payment.title = json::text(obj, "title", QStringLiteral("Payment"));
    payment.amountLabel = json::text(obj, "amount_label");
    payment.method = json::text(obj, "method");
    payment.status = json::text(obj, "status", QStringLiteral("pending"));
    payment.createdAgo = json::optionalText(obj, "created_ago");
    return payment;
}

PaymentMethod PaymentMethod::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    PaymentMethod method;
    // Methods carry no numeric id; this code is what tells them apart.
    method.code = json::text(obj, "code");
    method.name = json::text(obj, "name");
    method.description = json::optionalText(obj, "description");
    method.accountNumber = json::optionalText(obj, "account_number");
    method.instructions = json::optionalText(obj, "instructions");
    method.qrImageUrl = json::optionalText(obj, "qr_image_url");
    return method;
}
