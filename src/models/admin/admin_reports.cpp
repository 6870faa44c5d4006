/*
 * Builds the admin reports from one server reply. AdminReports::fromJson drives the work: it reads
 * the totals itself, has json::listOf turn the lists into rows through their own fromJson, and
 * leaves the objects that map names to numbers to countMap. Products and tools share one row type.
 * The first read that throws ends the whole report, so a caller never sees part of one.
 */
#include "models/admin/admin_reports.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_reports {

// Every count must be a number: a null one fails the whole report.
CountMap countMap(JsonView obj, std::string_view key)
{
    // A missing map gives an empty list and no error, so a report without "accounts" still loads.
    const std::optional<JsonView> map = json::optionalObject(obj, key);
    CountMap counts;
    if (!map) {
        return counts;
    }
    for (const auto &[name, value] : map->members()) {
        try {
            // Looks the count up again by name because requiredInteger is what refuses a null.
            // Appending to a list keeps the order of the members, which a sorted map would lose.
            counts.append({ QString::fromUtf8(name), json::requiredInteger(*map, name) });
        } catch (const JsonParseError &e) {
            throw e.inside(key);
        }
    }
    return counts;
}

} // namespace admin_reports

AdminStat AdminStat::fromJson(JsonView json)
{
    return { .label = json::text(json, "label"), .value = json::textForm(json, "value") };
}

AdminRevenuePoint AdminRevenuePoint::fromJson(JsonView json)
{
    return { .label = json::text(json, "label"),
        .value = json::real(json, "value"),
        .valueLabel = json::text(json, "value_label") };
}

AdminOrdersPoint AdminOrdersPoint::fromJson(JsonView json)
{
    return { .label = json::text(json, "label"),
        .total = json::integer(json, "total"),
        .byStatus = admin_reports::countMap(json, "by_status") };
}

AdminProductStat AdminProductStat::fromJson(JsonView json)
{
    AdminProductStat stat;
    stat.name = json::text(json, "name", stat.name);
    stat.orders = json::integer(json, "orders");
    stat.subscriptions = json::integer(json, "subscriptions");
    stat.revenue = json::real(json, "revenue");
    // An item sent without a status keeps an empty optional, which stays distinct from one whose
    // status is a word outside the known list.
    if (const std::optional<QString> word = json::optionalText(json, "status")) {
        stat.status.emplace(statusOf(*word));
    }
    return stat;
}

StatusWord<ReportItemStatus> AdminProductStat::statusOf(const QString &word)
{
    // Only "published" has a pair; another word such as "draft" matches none.
    return StatusWord<ReportItemStatus>::of(word, { { "published", ReportItemStatus::Published } });
}

AdminReports AdminReports::fromJson(JsonView json)
{
    AdminReports reports;
    (void)json::object(json); // a reply that is no object fails here
    reports.months = json::integer(json, "months", reports.months);
    // Without "totals" both figures stay 0. months, read just above, falls back to the 6 set in
    // the header.
    if (const std::optional<JsonView> totals = json::optionalObject(json, "totals")) {
        reports.totalRevenue = json::real(*totals, "revenue");
        reports.totalOrders = json::integer(*totals, "orders");
    }
    reports.metrics = json::listOf<AdminStat>(json, "metrics");
    reports.revenue = json::listOf<AdminRevenuePoint>(json, "revenue");
    reports.orders = json::listOf<AdminOrdersPoint>(json, "orders");
    reports.products = json::listOf<AdminProductStat>(json, "products");
    reports.tools = json::listOf<AdminProductStat>(json, "tools");
    reports.subscriptions = admin_reports::countMap(json, "subscriptions");
    reports.accounts = admin_reports::countMap(json, "accounts");
    return reports;
}
