/*
 * Reads the finance section's JSON into records, throwing JsonParseError when a required part is
 * missing. The lists in the overview and targets replies go through requiredList, which tells an
 * absent list from an empty one. Nested readers rethrow errors with inside(), so the final error
 * names the path from the outer key down to the bad field.
 */
#include "models/admin/finance/finance.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

namespace finance_records {

/// The list of objects under `key`, which must be there.
std::vector<JsonView> requiredList(JsonView data, std::string_view key)
{
    // Checked before objectList so that an absent key is an error in its own right; an empty list
    // passes and gives no items.
    if (!json::isPresent(data, key)) {
        throw JsonParseError(std::string(key), "missing");
    }
    return json::objectList(data, key);
}

// Checks a list that no record keeps: the ids are read and dropped.
void requireIds(JsonView data, std::string_view key)
{
    const std::vector<JsonView> items = requiredList(data, key);
    for (std::size_t i = 0; i < items.size(); ++i) {
        try {
            (void)json::requiredId(items[i]);
        } catch (const JsonParseError &e) {
            // The item's error knows nothing of its position, so the key and zero-based index are
            // added here: a bad third product is reported inside "products" at 2.
            throw e.inside(key, i);
        }
    }
}

} // namespace finance_records

FinanceStatus FinanceStatus::fromJson(JsonView json)
{
    (void)json::object(json);
    return { .unlocked = json::isTrue(json, "unlocked"), .pinSet = json::isTrue(json, "pin_set") };
}

FinanceRow FinanceRow::fromJson(JsonView json)
{
    (void)json::object(json);
    return { .key = json::optionalText(json, "key"),
        .label = json::text(json, "label"),
        .capital = json::real(json, "capital"),
        .income = json::real(json, "income"),
        .expenses = json::real(json, "expenses"),
        .balance = json::real(json, "balance") };
}

// Unlike fromJson, where a missing figure reads 0, a missing total fails. The label is fixed, so
// one sent in the payload is ignored.
FinanceRow FinanceRow::totalsFromJson(JsonView json)
{
    (void)json::object(json);
    return { .key = std::nullopt,
        .label = QStringLiteral("Total"),
        .capital = json::requiredReal(json, "capital"),
        .income = json::requiredReal(json, "income"),
        .expenses = json::requiredReal(json, "expenses"),
        .balance = json::requiredReal(json, "balance") };
}

FinanceOverview FinanceOverview::fromReply(JsonView reply)
{
    // Outside the try, so an error from finding "data" itself is not wrapped in "data" again.
    const JsonView data = json::dataObject(reply);
    try {
        FinanceOverview overview;
        overview.rows
            = json::recordsOf<FinanceRow>(finance_records::requiredList(data, "rows"), "rows");
        try {
            overview.totals = FinanceRow::totalsFromJson(json::requiredObject(data, "totals"));
        } catch (const JsonParseError &e) {
            // Still within the outer try, so this throw is caught below and wrapped once more: a
            // missing "income" ends up inside "totals", inside "data".
            throw e.inside("totals");
        }
        return overview;
    } catch (const JsonParseError &e) {
        throw e.inside("data");
    }
}

FinanceExpenseRow FinanceExpenseRow::fromJson(JsonView json)
{
    return { .id = json::requiredId(json),
        .label = json::text(json, "label"),
        .amountLabel = json::text(json, "amount_label"),
        .category = json::optionalText(json, "category"),
        .target = json::optionalText(json, "target"),
        .spentAt = json::optionalText(json, "spent_at") };
}

FinanceCapitalRow FinanceCapitalRow::fromJson(JsonView json)
{
    return { .id = json::requiredId(json),
        .label = json::text(json, "label"),
        .amountLabel = json::text(json, "amount_label"),
        .source = json::optionalText(json, "source"),
        .isLoan = json::isTrue(json, "is_loan"),
        .target = json::optionalText(json, "target") };
}

// The list row carries the amount as the server's text; the detail reads it as a number for the
// form. The id is checked, then dropped.
FinanceExpenseDetail FinanceExpenseDetail::fromJson(JsonView json)
{
    (void)json::requiredId(json);
    return { .label = json::text(json, "label"),
        .amount = json::real(json, "amount"),
        .category = json::optionalText(json, "category"),
        .description = json::optionalText(json, "description"),
        .spentAt = json::optionalText(json, "spent_at") };
}

FinanceCapitalDetail FinanceCapitalDetail::fromJson(JsonView json)
{
    (void)json::requiredId(json);
    return { .label = json::text(json, "label"),
        .amount = json::real(json, "amount"),
        .source = json::optionalText(json, "source"),
        .isLoan = json::isTrue(json, "is_loan"),
        .notes = json::optionalText(json, "notes") };
}

FinanceTargets FinanceTargets::fromJson(JsonView json)
{
    (void)json::object(json);
    if (!json::isPresent(json, "categories")) {
        throw JsonParseError("categories", "missing");
    }
    // The order of the checks decides which error is raised when several parts are bad: absent
    // categories first, then products, then tools.
    finance_records::requireIds(json, "products");
    finance_records::requireIds(json, "tools");
    return { .categories = json::textForms(json, "categories") };
}
