/*
 * Converts vault accounts between the server's JSON and the repository's structs: replies become
 * accounts, products and the plans page, and a draft becomes a request body. The plans page takes
 * its rows from the same account reader as the plain lists, then adds the counts in "meta". Errors
 * gain the enclosing key's name on their way out, so a bad value can be traced to its place in the
 * reply.
 */
#include "core/format.h"
#include "core/json.h"
#include "data/admin/admin_accounts_repository.h"

#include <nlohmann/json.hpp>

namespace admin_accounts_records {

// A parsed day wins over the kept text; null goes out only when neither is set. With no date and a
// kept "next spring", the body carries "next spring" unchanged.
Json dateOrNull(const std::optional<QDate> &date, const std::optional<QString> &kept)
{
    if (date) {
        return format::serverDate(*date).toStdString();
    }
    return kept ? Json(kept->toStdString()) : Json(nullptr);
}

// A missing map gives an empty list, but one amount that is no number fails the whole reply:
// {"EUR": 5, "USD": "7"} throws at "USD" instead of returning the EUR amount alone.
QList<std::pair<QString, double>> costMap(JsonView meta)
{
    QList<std::pair<QString, double>> costs;
    const auto found = meta.find("cost_by_currency");
    // Anything but an object (a list, say) holds no amounts.
    if (!found || !found->isObject()) {
        return costs;
    }
    for (const auto &[code, amount] : found->members()) {
        if (!amount.isNumber()) {
            throw JsonParseError(
                std::string(code), "expected a number, got " + std::string(amount.typeName()))
                .inside("cost_by_currency")
                .inside("meta");
        }
        costs.append({ QString::fromUtf8(code), amount.real() });
    }
    return costs;
}

} // namespace admin_accounts_records

VaultAccountUse VaultAccountUse::fromJson(JsonView json)
{
    VaultAccountUse use;
    use.id = json::requiredId(json);
    use.status = json::text(json, "status");
    use.user = json::text(json, "user", use.user);
    return use;
}

VaultAccount VaultAccount::fromJson(JsonView json)
{
    VaultAccount account;
    account.id = json::requiredId(json);
    account.name = json::text(json, "name");
    account.product = json::text(json, "product", account.product);
    account.productId = json::integer(json, "product_id");
    account.status = statusOf(json::text(json, "status"));
    account.hasCredentials = json::isTrue(json, "has_credentials");
    account.description = json::optionalText(json, "description");
    account.planName = json::optionalText(json, "plan_name");
    // Each day is read twice from the same key, as text here and as a date below, so a value that
    // is no date still survives as text.
    account.purchasedAtText = json::optionalText(json, "purchased_at");
    account.expiresAtText = json::optionalText(json, "expires_at");
    account.purchasedAt = json::date(json, "purchased_at");
    account.expiresAt = json::date(json, "expires_at");
    account.daysLeft = json::optionalInteger(json, "days_left");
    account.planState = json::text(json, "plan_state", account.planState);
    account.cost = json::optionalReal(json, "cost");
    account.costCurrency = json::optionalText(json, "cost_currency");
    account.autoRenew = json::isTrue(json, "auto_renew");
    account.users = json::integer(json, "users");
    account.subscriptions = json::listOf<VaultAccountUse>(json, "subscriptions");
    return account;
}

// Unknown has no word in the table; a new status needs both an enum value and a row here before
// its word can map to it.
StatusWord<VaultAccountStatus> VaultAccount::statusOf(const QString &word)
{
    static constexpr std::pair<const char *, VaultAccountStatus> known[] {
        { "available", VaultAccountStatus::Available },
        { "assigned", VaultAccountStatus::Assigned },
        { "suspended", VaultAccountStatus::Suspended },
        { "maintenance", VaultAccountStatus::Maintenance },
        { "expired", VaultAccountStatus::Expired }, { "archived", VaultAccountStatus::Archived }
    };
    return StatusWord<VaultAccountStatus>::of(word, known);
}

VaultProduct VaultProduct::fromJson(JsonView json)
{
    VaultProduct product;
    product.id = json::requiredId(json);
    product.name = json::text(json, "name");
    return product;
}

AiPlansPage AiPlansPage::fromJson(JsonView reply)
{
    AiPlansPage page;
    page.data = json::dataListOf<VaultAccount>(reply);
    // Set before the early return, so a reply without "meta" reports a total of 0 even when it
    // brought rows.
    page.total = 0;
    const std::optional<JsonView> meta = json::optionalObject(reply, "meta");
    if (!meta) {
        return page;
    }
    try {
        page.total = json::integer(*meta, "total");
        page.active = json::integer(*meta, "active");
        page.expiring = json::integer(*meta, "expiring");
        page.expired = json::integer(*meta, "expired");
        page.unknown = json::integer(*meta, "unknown");
        page.expiringDays = json::integer(*meta, "expiring_days");
    } catch (const JsonParseError &e) {
        throw e.inside("meta");
    }
    // Stays outside the try block: costMap already puts "meta" on its errors, and the catch above
    // would add it a second time.
    page.costByCurrency = admin_accounts_records::costMap(*meta);
    return page;
}

Json VaultAccountDraft::toJson() const
{
    using admin_accounts_records::dateOrNull;
    // Unset days and cost go out as null rather than being left out. Cost is tested for presence,
    // not value, so 0 is sent as 0.
    Json body = { { "product_id", productId }, { "name", name.toStdString() },
        { "description", description.toStdString() }, { "status", status.toStdString() },
        { "plan_name", planName.toStdString() },
        { "purchased_at", dateOrNull(purchasedAt, purchasedAtKept) },
        { "expires_at", dateOrNull(expiresAt, expiresAtKept) },
        { "cost", cost ? Json(*cost) : Json(nullptr) },
        { "cost_currency", costCurrency.toStdString() }, { "auto_renew", autoRenew } };
    // A present but empty text is still sent, as ""; only an unset optional leaves the key out.
    if (credentials) {
        body["credentials"] = credentials->toStdString();
    }
    return body;
}
