/*
 * Reads the ways to pay an order and the gateway payment itself, one JSON object per reader.
 * PaymentOptions is the root: it gathers the mobile gateways with their networks, the card and
 * PayPal offers and a payment already running, each built by its own type. Identifiers and amounts
 * are required, while labels may be missing.
 */
#include "models/member/gateway_payment.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

namespace {

// These flags decide which payment ways are offered, so a value of the wrong kind is a broken
// reply rather than "false".
bool strictFlag(JsonView obj, std::string_view key)
{
    // Missing and null both give false, while 1 or "true" throws.
    const std::optional<JsonView> it = obj.find(key);
    if (!it || it->isNull()) {
        return false;
    }
    if (!it->isBoolean()) {
        throw JsonParseError(std::string(key), "expected a boolean");
    }
    return it->boolean();
}

} // namespace

GatewayPayment GatewayPayment::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    GatewayPayment payment;
    payment.id = json::requiredId(obj);
    payment.orderId = json::requiredInteger(obj, "order_id");
    payment.gateway = json::text(obj, "gateway");
    payment.label = json::text(obj, "label");
    payment.usesRedirect = strictFlag(obj, "uses_redirect");
    // A payment sent without a status counts as pending, so isFinal() is false for it.
    payment.status = json::text(obj, "status", QStringLiteral("pending"));
    payment.amountLabel = json::text(obj, "amount_label");
    payment.reference = json::text(obj, "reference");
    payment.message = json::optionalText(obj, "message");
    payment.phone = json::optionalText(obj, "phone");
    payment.chargedLabel = json::optionalText(obj, "charged_label");
    payment.redirectUrl = json::optionalText(obj, "redirect_url");
    return payment;
}

NetworkOption NetworkOption::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    NetworkOption option;
    // Required because it is sent back on start; the label is only for display and may be missing.
    option.value = json::requiredText(obj, "value");
    option.label = json::text(obj, "label");
    return option;
}

MobileGatewayOption MobileGatewayOption::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    MobileGatewayOption option;
    option.key = json::requiredText(obj, "key");
    option.label = json::text(obj, "label");
    option.networks = json::listOf<NetworkOption>(obj, "networks");
    return option;
}

QString ChargeOffer::display() const
{
    // QString::number ignores the user's locale and does not group digits: 1234.5 in USD gives
    // "USD 1234.50".
    return currency + QLatin1Char(' ') + QString::number(amount, 'f', 2);
}

ChargeOffer ChargeOffer::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ChargeOffer offer;
    offer.amount = json::requiredReal(obj, "amount");
    offer.currency = json::text(obj, "currency", QStringLiteral("USD"));
    return offer;
}

PaymentOptions PaymentOptions::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    PaymentOptions options;
    options.orderId = json::requiredInteger(obj, "order_id");
    options.amountLabel = json::text(obj, "amount_label");
    options.mobile = json::listOf<MobileGatewayOption>(obj, "mobile");
    // An offer that is not sent stays unset, which keeps it apart from an offer with an amount of
    // 0.
    options.card = json::optionalRecord<ChargeOffer>(obj, "card");
    options.paypal = json::optionalRecord<ChargeOffer>(obj, "paypal");
    options.manual = strictFlag(obj, "manual");
    options.active = json::optionalRecord<GatewayPayment>(obj, "active");
    return options;
}
