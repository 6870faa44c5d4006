/*
 * Reads the replies of the VPN administration into records meant for display. The helpers in
 * admin_vpn_model hold the shared reading rules, such as treating null as absent and keeping ids
 * and counts in text form. The fromJson methods combine those helpers and one another: the
 * overview contains the statistics and orders, and the customer page contains subscriptions,
 * devices, payments and plans. Input that is not tolerated raises JsonParseError, and the catch
 * blocks here add the surrounding key or index as it travels outward. Paged lists go through
 * vpnPageOf, which reads rows and paging data from one reply.
 */
#include "models/admin/admin_vpn.h"

#include "core/date_time.h"
#include "core/json.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace admin_vpn_model {

/// The value under `key`, nothing when absent or null.
std::optional<JsonView> present(JsonView obj, std::string_view key)
{
    // A key holding null is still found, so it is folded into "absent" here and callers have a
    // single case to test.
    std::optional<JsonView> value = obj.find(key);
    if (value && value->isNull()) {
        return std::nullopt;
    }
    return value;
}

// The count stays text because it is displayed and not calculated with: 3 becomes "3", and an
// absent key becomes "0".
QString count(JsonView obj, std::string_view key)
{
    return json::optionalTextForm(obj, key).value_or(QStringLiteral("0"));
}

// Reads the same key twice, as text for titles and as a number for actions. A failure of the
// number is swallowed so that one odd id does not cost the whole reply; VpnId::required() raises
// it later, when an action needs the number.
VpnId idOf(JsonView obj)
{
    VpnId id;
    id.text = json::textForm(obj, "id");
    try {
        id.value = json::optionalInteger(obj, "id");
    } catch (const JsonParseError &) {
        // Shown as sent; only an action on it needs a number.
    }
    return id;
}

/// The object under `key`; an empty one when absent. Anything else fails.
JsonView objectOr(JsonView obj, std::string_view key)
{
    // Static because the returned view can refer to it after this function ends; a local object
    // would leave the caller with a dangling view.
    static const Json empty = Json::object();
    const std::optional<JsonView> found = json::optionalObject(obj, key);
    return found ? *found : JsonView(empty);
}

/// The customer of a device or a payment: only an object counts.
std::optional<VpnCustomerRef> customerOf(JsonView obj)
{
    const std::optional<JsonView> value = present(obj, "customer");
    // A customer of another kind, such as a bare name, is dropped without failing the device or
    // payment that holds it.
    if (!value || !value->isObject()) {
        return std::nullopt;
    }
    return VpnCustomerRef::fromJson(*value);
}

// Used for the overview. The kind of each rate is left to json::real, whereas the plans use
// lenientRatesOf, which tests it itself.
VpnRates ratesOf(JsonView obj)
{
    const JsonView rates = objectOr(obj, "rates");
    return { json::real(rates, "USD"), json::real(rates, "CNY") };
}

/// The plans' rates: a rate that is no number counts as 0, as if not given.
VpnRates lenientRatesOf(JsonView obj)
{
    const JsonView rates = objectOr(obj, "rates");
    const auto rate = [rates](std::string_view key) {
        const std::optional<JsonView> value = rates.find(key);
        // The kind is tested before real() is called. A USD rate sent as the string "0.0004" gives
        // 0, while a CNY rate sent as the number 0.0028 is kept. The leniency covers single rates:
        // "rates" itself must still be an object.
        return value && value->isNumber() ? value->real() : 0.0;
    };
    return { rate("USD"), rate("CNY") };
}

// Shared by full payments and the overview's recent ones, so both understand the same words. The
// two pending words stay distinct here; VpnPayment::isPending() and badgeStatus() bring them
// together.
StatusWord<VpnPaymentStatus> paymentStatus(const QString &text)
{
    return StatusWord<VpnPaymentStatus>::of(text,
        { { "pending", VpnPaymentStatus::Pending },
            { "pending_review", VpnPaymentStatus::PendingReview },
            { "paid", VpnPaymentStatus::Paid }, { "failed", VpnPaymentStatus::Failed },
            { "expired", VpnPaymentStatus::Expired } });
}

// The values are matched to the members of VpnOnlineEntry by position. The first three are all
// strings, so reordering them here or in the struct would still compile and would mix up the
// columns.
VpnOnlineEntry onlineEntry(JsonView json)
{
    return { json::optionalTextForm(json, "customer").value_or(QStringLiteral("—")),
        json::optionalTextForm(json, "platform").value_or(QStringLiteral("—")),
        json::optionalTextForm(json, "protocol").value_or(QStringLiteral("—")),
        VpnMoment::read(json, "connected_since") };
}

// Makes one entry for each member of the object, with the member's key as the currency. A month of
// {"USD": {"cents": 1250, "count": 2}} gives one entry with code "USD", 1250 cents and a count of
// 2.
std::vector<VpnRevenueEntry> revenueOf(JsonView month)
{
    std::vector<VpnRevenueEntry> entries;
    for (const auto &[code, value] : month.members()) {
        try {
            const JsonView sums = json::object(value);
            VpnRevenueEntry entry;
            // The length is passed because the key is a byte range, which need not end in a null
            // character.
            entry.code = QString::fromUtf8(code.data(), qsizetype(code.size()));
            entry.amount = VpnAmount::read(sums, "cents", "currency");
            // The key wins over any "currency" inside the sums, so an entry's code and its
            // amount's currency agree.
            entry.amount.currency = entry.code;
            entry.count = json::integer(sums, "count");
            entries.push_back(std::move(entry));
        } catch (const JsonParseError &e) {
            // Adds the currency, which is all this function knows of the path; VpnStats::fromJson
            // adds the two outer keys.
            throw e.inside(code);
        }
    }
    return entries;
}

// Filled by position, so the order must follow the members of VpnRecentPayment.
VpnRecentPayment recentPayment(JsonView json)
{
    return { json::optionalTextForm(json, "customer").value_or(QStringLiteral("—")),
        json::textForm(json, "plan"), VpnAmount::read(json, "amount_cents", "currency"),
        json::textForm(json, "provider"), paymentStatus(json::textForm(json, "status")) };
}

VpnNode nodeOf(JsonView json)
{
    return { json::textForm(json, "name"),
        StatusWord<VpnNodeStatus>::of(
            json::textForm(json, "status"), { { "online", VpnNodeStatus::Online } }) };
}

// Reads a list of records that have no fromJson of their own, using the given reader. The first
// entry that fails abandons the whole list, and the error gains the key and the zero-based index:
// a fault in the third node is placed at "nodes", index 2.
template <typename T, typename Read>
std::vector<T> each(JsonView obj, std::string_view key, Read read)
{
    const std::vector<JsonView> entries = json::objectList(obj, key);
    std::vector<T> records;
    records.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            records.push_back(read(entries[i]));
        } catch (const JsonParseError &e) {
            throw e.inside(key, i);
        }
    }
    return records;
}

} // namespace admin_vpn_model

using namespace admin_vpn_model;

// Only null counts as not sent. Text that is no date, such as "soon", gives a moment that is sent
// but has no time, which lets a screen tell it from an absent one. VpnPayment::when() relies on
// this flag and not on the time.
VpnMoment VpnMoment::fromValue(JsonView value)
{
    if (value.isNull()) {
        return {};
    }
    return { true, readIsoDateTime(json::textForm(value)) };
}

VpnMoment VpnMoment::read(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> value = present(obj, key);
    return value ? fromValue(*value) : VpnMoment();
}

// The currency is read before the cents are checked, so an amount without cents still names its
// currency: null with "USD" gives 0 USD.
VpnAmount VpnAmount::fromValues(JsonView cents, JsonView currency)
{
    VpnAmount amount;
    amount.currency = json::textForm(currency);
    if (cents.isNull()) {
        return amount;
    }
    if (!cents.isNumber()) {
        throw JsonParseError("amount_cents", "expected a number");
    }
    amount.cents = cents.real();
    // Infinity and NaN are refused, so an amount returned from here is finite.
    if (!std::isfinite(amount.cents)) {
        throw JsonParseError("amount_cents", "number out of range");
    }
    return amount;
}

VpnAmount VpnAmount::read(JsonView obj, std::string_view centsKey, std::string_view currencyKey)
{
    // A default-constructed Json is null. It stands in for a missing key, so fromValues has one
    // rule for absent and null alike.
    static const Json absent;
    const std::optional<JsonView> cents = present(obj, centsKey);
    const std::optional<JsonView> currency = present(obj, currencyKey);
    return fromValues(cents ? *cents : JsonView(absent), currency ? *currency : JsonView(absent));
}

// The second half of idOf, which let a missing number pass. Presence is what is tested, so an id
// of 0 is returned like any other.
qint64 VpnId::required() const
{
    if (!value) {
        throw JsonParseError("id", "expected a number");
    }
    return *value;
}

VpnCustomerRef VpnCustomerRef::fromJson(JsonView json)
{
    return { idOf(json), json::optionalTextForm(json, "email"),
        json::optionalTextForm(json, "phone") };
}

VpnSubscription VpnSubscription::fromJson(JsonView json)
{
    VpnSubscription subscription;
    subscription.id = idOf(json);
    subscription.plan = json::textForm(json, "plan");
    subscription.status = StatusWord<VpnSubscriptionStatus>::of(json::textForm(json, "status"),
        { { "active", VpnSubscriptionStatus::Active },
            { "suspended", VpnSubscriptionStatus::Suspended },
            { "expired", VpnSubscriptionStatus::Expired } });
    subscription.expiresAt = VpnMoment::read(json, "expires_at");
    subscription.online = json::isTrue(json, "online");
    subscription.devices = json::textForm(json, "devices");
    subscription.maxDevices = json::textForm(json, "max_devices");
    return subscription;
}

QString VpnCustomer::title() const
{
    if (email) {
        return *email;
    }
    // The + binds tighter than the ?:, so the prefix belongs to the id alone: a phone is returned
    // bare, and id 42 without phone or e-mail gives "Customer #42".
    return phone ? *phone : QStringLiteral("Customer #") + id.text;
}

VpnCustomer VpnCustomer::fromJson(JsonView json)
{
    VpnCustomer customer;
    customer.id = idOf(json);
    customer.name = json::textForm(json, "name");
    customer.email = json::optionalTextForm(json, "email");
    customer.phone = json::optionalTextForm(json, "phone");
    customer.vantiroUserId = json::optionalTextForm(json, "vantiro_user_id");
    // The fallback is applied before the word is looked up, so an absent status becomes Active.
    // Subscriptions, devices and payments have no such fallback.
    customer.status = StatusWord<VpnCustomerStatus>::of(
        json::optionalTextForm(json, "status").value_or(QStringLiteral("active")),
        { { "active", VpnCustomerStatus::Active }, { "suspended", VpnCustomerStatus::Suspended } });
    customer.createdAt = VpnMoment::read(json, "created_at");
    customer.subscription = json::optionalRecord<VpnSubscription>(json, "subscription");
    return customer;
}

VpnDevice VpnDevice::fromJson(JsonView json)
{
    VpnDevice device;
    device.id = idOf(json);
    device.state = StatusWord<VpnDeviceState>::of(json::textForm(json, "state"),
        { { "online", VpnDeviceState::Online }, { "removed", VpnDeviceState::Removed } });
    device.model = json::textForm(json, "model");
    device.osVersion = json::textForm(json, "os_version");
    device.platform = json::optionalTextForm(json, "platform");
    device.appVersion = json::textForm(json, "app_version");
    device.protocol = json::optionalTextForm(json, "protocol");
    device.connectedAt = VpnMoment::read(json, "connected_at");
    device.lastSeenAt = VpnMoment::read(json, "last_seen_at");
    device.revokedAt = VpnMoment::read(json, "revoked_at");
    device.lastError = json::optionalTextForm(json, "last_error");
    device.lastErrorAt = VpnMoment::read(json, "last_error_at");
    device.customer = customerOf(json);
    return device;
}

bool VpnPayment::isPending() const
{
    return status.is(VpnPaymentStatus::Pending) || status.is(VpnPaymentStatus::PendingReview);
}

// Other words pass through as text, including ones without an enumerator, so the badge can still
// show them.
QString VpnPayment::badgeStatus() const
{
    return status.is(VpnPaymentStatus::PendingReview) ? QStringLiteral("pending") : status.text;
}

VpnPayment VpnPayment::fromJson(JsonView json)
{
    VpnPayment payment;
    payment.id = idOf(json);
    payment.status = paymentStatus(json::textForm(json, "status"));
    payment.customer = customerOf(json);
    payment.amount = VpnAmount::read(json, "amount_cents", "currency");
    payment.plan = json::textForm(json, "plan");
    payment.method = json::optionalTextForm(json, "method");
    payment.provider = json::optionalTextForm(json, "provider");
    // Both moments are kept because when() chooses between them: the payment time if it was sent,
    // else the creation time.
    payment.paidAt = VpnMoment::read(json, "paid_at");
    payment.createdAt = VpnMoment::read(json, "created_at");
    payment.userNote = json::optionalTextForm(json, "user_note");
    payment.reviewNote = json::optionalTextForm(json, "review_note");
    payment.hasProof = json::isTrue(json, "has_proof");
    return payment;
}

VpnPlan VpnPlan::fromJson(JsonView json)
{
    VpnPlan plan;
    plan.id = idOf(json);
    plan.code = json::textForm(json, "code");
    plan.name = json::optionalTextForm(json, "name");
    // Days, device limit and prices are optional texts, so an absent price stays distinct from a
    // price of "0". Code that calculates with them must convert them first.
    plan.days = json::optionalTextForm(json, "days");
    plan.maxDevices = json::optionalTextForm(json, "max_devices");
    plan.priceUsd = json::optionalTextForm(json, "price_usd");
    plan.priceCny = json::optionalTextForm(json, "price_cny");
    plan.priceTzs = json::optionalTextForm(json, "price_tzs");
    plan.isActive = json::isTrue(json, "is_active");
    return plan;
}

VpnPlans VpnPlans::fromJson(JsonView json)
{
    const JsonView reply = json::object(json);
    VpnPlans plans;
    // The plans are under "data", while the products and rates are read from beside it, at the top
    // of the reply.
    plans.plans = json::listOf<VpnPlan>(reply, "data");
    plans.vantiroProducts = json::textList(reply, "vantiro_products");
    plans.rates = lenientRatesOf(reply);
    return plans;
}

VpnCustomerDetail VpnCustomerDetail::fromJson(JsonView json)
{
    const JsonView reply = json::object(json);
    VpnCustomerDetail detail;
    // Without a customer the page gets a default one, whose status is "active" and whose id is
    // empty, so required() on it throws.
    detail.customer = json::optionalRecord<VpnCustomer>(reply, "customer").value_or(VpnCustomer());
    detail.subscriptions = json::listOf<VpnSubscription>(reply, "subscriptions");
    detail.devices = json::listOf<VpnDevice>(reply, "devices");
    detail.invoices = json::listOf<VpnPayment>(reply, "invoices");
    detail.plans = json::listOf<VpnPlan>(reply, "plans");
    return detail;
}

// A section that is absent is read as an empty object, so its counts come out as "0" without a
// check for each one. A section of another kind fails the reply.
VpnStats VpnStats::fromJson(JsonView json)
{
    const JsonView online = objectOr(json, "online_now");
    const JsonView subscriptions = objectOr(json, "subscriptions");
    const JsonView payments = objectOr(json, "payments");
    VpnStats stats;
    stats.onlineDevices = count(online, "devices");
    stats.onlineCustomers = count(online, "customers");
    stats.online = each<VpnOnlineEntry>(online, "list", &onlineEntry);
    stats.active = count(subscriptions, "active");
    stats.expiringSoon = count(subscriptions, "expiring_3d");
    stats.expired = count(subscriptions, "expired");
    stats.suspended = count(subscriptions, "suspended");
    // Taken from the top of the reply, unlike the "customers" of "online_now" above, which counts
    // those connected.
    stats.customers = count(json, "customers");
    try {
        stats.revenue = revenueOf(objectOr(payments, "revenue_this_month"));
    } catch (const JsonParseError &e) {
        // The inner key is added first and the outer one last, so a fault in the USD sums is
        // placed under "payments", then "revenue_this_month", then "USD".
        throw e.inside("revenue_this_month").inside("payments");
    }
    stats.pending = count(payments, "pending");
    // Recent payments and nodes lie at the top of the reply, beside "payments" and not within it.
    stats.recentPayments = each<VpnRecentPayment>(json, "recent_payments", &recentPayment);
    stats.nodes = each<VpnNode>(json, "nodes", &nodeOf);
    return stats;
}

VpnOrder VpnOrder::fromJson(JsonView json)
{
    VpnOrder order;
    order.id = idOf(json);
    order.orderNumber = json::textForm(json, "order_number");
    order.activated = json::isTrue(json, "activated");
    // Read with json::text, while the order's other texts are taken in text form.
    order.status = StatusWord<VpnOrderStatus>::of(
        json::text(json, "status"), { { "confirmed", VpnOrderStatus::Confirmed } });
    order.customerEmail
        = json::optionalTextForm(json, "customer_email").value_or(QStringLiteral("—"));
    order.plan = json::optionalTextForm(json, "plan").value_or(QStringLiteral("—"));
    // The placeholder is stored in planCode itself, so code that compares or sends planCode must
    // expect this sentence where the order had no code.
    order.planCode
        = json::optionalTextForm(json, "plan_code").value_or(QStringLiteral("no VPN plan code!"));
    order.expiresAt = VpnMoment::read(json, "expires_at");
    order.activationError = json::optionalTextForm(json, "activation_error");
    order.activationAttempts = count(json, "activation_attempts");
    order.canRetry = json::isTrue(json, "can_retry");
    return order;
}

VpnOverview VpnOverview::fromJson(JsonView json)
{
    const JsonView reply = json::object(json);
    VpnOverview overview;
    // Absent statistics leave this empty, which a screen can tell from statistics full of zeros.
    // The error, rates and orders are read either way.
    overview.stats = json::optionalRecord<VpnStats>(reply, "stats");
    overview.error = json::optionalText(reply, "error");
    overview.rates = ratesOf(reply);
    overview.orders = json::listOf<VpnOrder>(reply, "orders");
    overview.canManage = json::isTrue(reply, "can_manage");
    return overview;
}

// The rows must be read before the total, because their number is its fallback. A reply with 20
// rows and no "meta" becomes page 1 of 1 with a total of 20.
template <typename T> AdminList<T> vpnPageOf(JsonView reply)
{
    const JsonView body = json::object(reply);
    const JsonView meta = objectOr(body, "meta");
    AdminList<T> page;
    page.data = json::listOf<T>(body, "data");
    page.currentPage = json::integer(meta, "page", 1);
    page.lastPage = json::integer(meta, "last_page", 1);
    page.total = json::integer(meta, "total", qint64(page.data.size()));
    return page;
}

// The template's body is in this source file, so other sources link against these instantiations.
// A further record type needs a line here and a matching extern line in the header.
template AdminList<VpnCustomer> vpnPageOf<VpnCustomer>(JsonView);
template AdminList<VpnDevice> vpnPageOf<VpnDevice>(JsonView);
template AdminList<VpnPayment> vpnPageOf<VpnPayment>(JsonView);
