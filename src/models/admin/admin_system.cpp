/*
 * Reads the admin's system records: logged errors, payment methods, payment gateways with their
 * fields, and subscriptions. A fromJson checks for an object, reads the keys into a default-built
 * record and lets a JsonParseError end the parse. Gateways carry logic besides: the type of a
 * field decides whether its value is kept, and the gateway later derives its readiness and
 * starting mode from what was parsed. Nothing is shared between calls.
 */
#include "models/admin/admin_system.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_system_records {

/// Read only so that a value of the wrong kind fails the record; the text is not kept.
void checkText(JsonView obj, std::string_view key)
{
    [[maybe_unused]] const std::optional<QString> unused = json::optionalText(obj, key);
}

} // namespace admin_system_records

using admin_system_records::checkText;

ErrorLogRow ErrorLogRow::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ErrorLogRow row;
    row.id = json::requiredId(obj);
    // The fallback is the value the new row already holds, so a missing key leaves the header's
    // default in place; occurrences works the same way.
    row.exception = json::text(obj, "exception", row.exception);
    row.message = json::text(obj, "message");
    row.location = json::optionalText(obj, "location");
    row.occurrences = json::integer(obj, "occurrences", row.occurrences);
    row.resolved = json::isTrue(obj, "resolved");
    checkText(obj, "last_seen_ago");
    return row;
}

ErrorLogDetail ErrorLogDetail::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ErrorLogDetail log;
    // Checked but not kept, as the detail has no use for its own id.
    [[maybe_unused]] const qint64 id = json::requiredId(obj);
    log.exception = json::text(obj, "exception", log.exception);
    log.message = json::text(obj, "message");
    log.file = json::optionalText(obj, "file");
    log.line = json::optionalInteger(obj, "line");
    log.url = json::optionalText(obj, "url");
    log.method = json::optionalText(obj, "method");
    log.occurrences = json::integer(obj, "occurrences", log.occurrences);
    log.trace = json::optionalText(obj, "trace");
    log.resolved = json::isTrue(obj, "resolved");
    log.resolvedBy = json::optionalText(obj, "resolved_by");
    // An error logged without a user leaves name and email empty. A bad value in the object is
    // reported as lying inside "user".
    if (const std::optional<JsonView> user = json::optionalObject(obj, "user")) {
        try {
            log.userName = json::optionalText(*user, "name");
            log.userEmail = json::optionalText(*user, "email");
        } catch (const JsonParseError &e) {
            throw e.inside("user");
        }
    }
    checkText(obj, "first_seen");
    checkText(obj, "last_seen");
    return log;
}

AdminPaymentMethod AdminPaymentMethod::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    AdminPaymentMethod method;
    method.id = json::requiredId(obj);
    method.code = json::text(obj, "code");
    method.name = json::text(obj, "name");
    method.description = json::optionalText(obj, "description");
    method.accountNumber = json::optionalText(obj, "account_number");
    method.instructions = json::optionalText(obj, "instructions");
    method.enabled = json::isTrue(obj, "enabled");
    // Optional, so that a method without a sort order stays distinct from one placed at 0.
    method.sortOrder = json::optionalInteger(obj, "sort_order");
    method.qrUrl = json::optionalText(obj, "qr_url");
    return method;
}

// A type not named here counts as Secret, the cautious choice: fromJson then keeps no value for
// it. A type "password", for instance, gives Secret.
GatewayFieldKind GatewayField::kind() const
{
    if (type == QLatin1String("text")) {
        return GatewayFieldKind::Text;
    }
    if (type == QLatin1String("toggle")) {
        return GatewayFieldKind::Toggle;
    }
    if (type == QLatin1String("mode")) {
        return GatewayFieldKind::Mode;
    }
    return GatewayFieldKind::Secret;
}

GatewayField GatewayField::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    GatewayField field;
    field.key = json::requiredText(obj, "key");
    field.label = json::text(obj, "label");
    field.type = json::text(obj, "type", field.type);
    field.isSet = json::strictBool(obj, "is_set");
    // Must come after type is set, since kind() works from that member.
    const GatewayFieldKind kind = field.kind();
    // A value is kept for text and mode fields only. For a secret or a toggle it is dropped even
    // if the server sends one, and isSet is all that tells of it.
    if ((kind == GatewayFieldKind::Text || kind == GatewayFieldKind::Mode)
        && json::isPresent(obj, "value")) {
        // The text form lets a number through as well: 255 becomes "255".
        field.value = json::textForm(obj, "value");
    }
    return field;
}

// Off leaves the switch to reach the final return, which also covers a value outside the enum.
// With no default label, compilers can warn when a new state is not handled.
QString readinessLabel(GatewayReadiness readiness)
{
    switch (readiness) {
    case GatewayReadiness::Live:
        return QStringLiteral("Live");
    case GatewayReadiness::MissingKeys:
        return QStringLiteral("Missing keys");
    case GatewayReadiness::Off:
        break;
    }
    return QStringLiteral("Off");
}

// ready is tested first and wins: a gateway that is ready but not enabled still gives Live.
// Enabled without ready means keys are missing, and neither gives Off.
GatewayReadiness GatewaySetting::readiness() const
{
    if (ready) {
        return GatewayReadiness::Live;
    }
    return enabled ? GatewayReadiness::MissingKeys : GatewayReadiness::Off;
}

// The first mode field decides and later ones are not looked at. "sandbox" stands in both when
// that field has no value and when the gateway has no mode field, so a missing setting never reads
// as live.
QString GatewaySetting::initialMode() const
{
    for (const GatewayField &field : fields) {
        if (field.kind() == GatewayFieldKind::Mode) {
            return field.value.value_or(QStringLiteral("sandbox"));
        }
    }
    return QStringLiteral("sandbox");
}

// Matches the exact key, case included: "paypal" has a text, "PayPal" has none. An unlisted
// gateway gets an empty string, which callers must be ready for.
QString GatewaySetting::description(const QString &key)
{
    if (key == QLatin1String("azampay")) {
        return QStringLiteral("M-Pesa, Mixx by Yas, Airtel, Halopesa, AzamPesa (USSD push)");
    }
    if (key == QLatin1String("clickpesa")) {
        return QStringLiteral("All Tanzanian mobile money (USSD push)");
    }
    if (key == QLatin1String("clickpesa_card")) {
        return QStringLiteral("Visa / Mastercard via ClickPesa, in USD. Uses the ClickPesa keys; "
                              "needs ClickPesa KYC.");
    }
    if (key == QLatin1String("paypal")) {
        return QStringLiteral("PayPal balance or card, charged in USD");
    }
    return {};
}

GatewaySetting GatewaySetting::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    GatewaySetting gateway;
    gateway.key = json::requiredText(obj, "key");
    gateway.label = json::text(obj, "label");
    gateway.ready = json::strictBool(obj, "ready");
    gateway.enabled = json::strictBool(obj, "enabled");
    gateway.callbackUrl = json::optionalText(obj, "callback_url");
    // One field without a key, or with a value the field parser refuses, fails the whole gateway.
    gateway.fields = json::listOf<GatewayField>(obj, "fields");
    return gateway;
}

// Only the id is mandatory. The links to user, product and plan are optional, so a subscription
// that lacks one of them still loads.
AdminSubscription AdminSubscription::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    AdminSubscription sub;
    sub.id = json::requiredId(obj);
    sub.userId = json::optionalInteger(obj, "user_id");
    sub.productId = json::optionalInteger(obj, "product_id");
    sub.planId = json::optionalInteger(obj, "plan_id");
    sub.device = json::optionalText(obj, "device");
    sub.account = json::optionalText(obj, "account");
    sub.customerName = json::text(obj, "customer_name", sub.customerName);
    sub.product = json::text(obj, "product", sub.product);
    sub.plan = json::optionalText(obj, "plan");
    // The status stays the server's word, and the dates below stay text; nothing is mapped or
    // converted here.
    sub.status = json::text(obj, "status");
    sub.expiryDate = json::optionalText(obj, "expiry_date");
    // Empty means the server gave no figure, which is not the same as 0 days left.
    sub.daysRemaining = json::optionalInteger(obj, "days_remaining");
    sub.customerEmail = json::optionalText(obj, "customer_email");
    sub.orderNumber = json::optionalText(obj, "order_number");
    sub.startDate = json::optionalText(obj, "start_date");
    return sub;
}
