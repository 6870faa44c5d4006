/*
 * Reads the admin console's assets from JSON and writes an edited asset back as a request body.
 * AdminAssetPage::fromReply takes a list reply apart into its rows and the paging, counts, labels
 * and rights under "meta", while AdminAssetOptions::fromJson reads the label maps and admins to
 * choose from. Label maps become lists of pairs that are searched from the front. A parse error
 * from a nested part is caught on its way up and rethrown with the name of the part it came from.
 */
#include "models/admin/admin_asset.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace admin_asset_model {

/// "Name (Job title)", or the name alone without a job title.
QString adminLabel(JsonView admin)
{
    const QString name = json::textForm(admin, "name");
    const QString jobTitle = json::text(admin, "job_title");
    return jobTitle.isEmpty() ? name : name + QStringLiteral(" (") + jobTitle + u')';
}

Json orNull(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

/// A whole cost goes out as an integer ("1500", not "1500.0").
Json number(double value)
{
    // Below 9e15 a double still holds each whole number exactly and fits a qint64, so the cast
    // loses nothing. A cost of 12.5 fails the trunc test and stays a real; infinity and NaN fail
    // the first test, which keeps them away from a cast that is undefined for them.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9e15) {
        return Json(qint64(value));
    }
    return Json(value);
}

} // namespace admin_asset_model

std::optional<QString> adminAssetLabelOf(const AdminAssetLabels &labels, const QString &key)
{
    // Should a key occur twice, the first entry wins.
    for (const auto &[k, label] : labels) {
        if (k == key) {
            return label;
        }
    }
    return std::nullopt;
}

AdminAsset AdminAsset::fromJson(JsonView json)
{
    AdminAsset asset;
    asset.id = json::requiredId(json);
    asset.name = json::text(json, "name");
    // The field's own initial value is passed as the fallback, so a missing key leaves the default
    // that the struct declares and it is written down in one place only.
    asset.category = json::text(json, "category", asset.category);
    asset.categoryLabel = json::text(json, "category_label");
    asset.state = json::text(json, "state", asset.state);
    asset.billingCycle = json::text(json, "billing_cycle", asset.billingCycle);
    asset.cycleLabel = json::text(json, "cycle_label");
    asset.currency = json::text(json, "currency", asset.currency);
    asset.vendor = json::optionalText(json, "vendor");
    asset.purchaseUrl = json::optionalText(json, "purchase_url");
    asset.account = json::optionalText(json, "account");
    asset.purchasedAt = json::optionalText(json, "purchased_at");
    asset.expiresAt = json::optionalText(json, "expires_at");
    asset.daysLeft = json::optionalInteger(json, "days_left");
    asset.cost = json::optionalReal(json, "cost");
    asset.autoRenew = json::isTrue(json, "auto_renew");
    asset.responsibleId = json::optionalInteger(json, "responsible_id");
    asset.responsibleName = json::optionalText(json, "responsible_name");
    asset.responsibleJobTitle = json::optionalText(json, "responsible_job_title");
    asset.notes = json::optionalText(json, "notes");
    asset.canRenew = json::isTrue(json, "can_renew");
    return asset;
}

QString AdminAsset::costText() const
{
    // An unset cost gives an empty text, which keeps it apart from a cost of 0.
    return cost ? json::textForm(Json(*cost)) : QString();
}

std::optional<qint64> AdminAssetPage::countOf(const QString &state) const
{
    for (const auto &[key, count] : counts) {
        if (key == state) {
            return count;
        }
    }
    // A state that was not counted is reported as such and not as 0.
    return std::nullopt;
}

AdminAssetPage AdminAssetPage::fromReply(JsonView reply, qint64 requested)
{
    AdminAssetPage page;
    page.data = json::dataListOf<AdminAsset>(reply);
    // `requested` stands in until "meta" says otherwise. If page 3 was asked for and the reply has
    // no "meta", both numbers are 3, so the page reads as the last one; the total stays unset.
    page.currentPage = requested;
    page.lastPage = requested;
    const std::optional<JsonView> meta = json::optionalObject(reply, "meta");
    if (!meta) {
        return page;
    }
    try {
        page.currentPage = json::integer(*meta, "current_page", requested);
        page.lastPage = json::integer(*meta, "last_page", requested);
        page.total = json::optionalInteger(*meta, "total");
        if (const std::optional<JsonView> counts = json::optionalObject(*meta, "counts")) {
            for (const auto &[key, value] : counts->members()) {
                // A bad count passes two handlers: this one adds "counts" and the outer one
                // "meta", so the error tells where in the reply the value sits.
                try {
                    page.counts.append({ QString::fromUtf8(key), json::integer(*counts, key) });
                } catch (const JsonParseError &e) {
                    throw e.inside("counts");
                }
            }
        }
        page.categories = admin_asset_json::strMap(*meta, "categories");
        page.canManage = json::isTrue(*meta, "can_manage");
    } catch (const JsonParseError &e) {
        throw e.inside("meta");
    }
    return page;
}

AdminAssetOptions AdminAssetOptions::fromJson(JsonView json)
{
    AdminAssetOptions options;
    options.categories = admin_asset_json::strMap(json, "categories");
    options.cycles = admin_asset_json::strMap(json, "cycles");
    const std::vector<JsonView> admins = json::objectList(json, "admins");
    // Goes by index because the error names the position of the entry that failed. One bad admin
    // fails the whole parse; it is not skipped.
    for (std::size_t i = 0; i < admins.size(); ++i) {
        try {
            options.admins.append(
                { json::requiredId(admins[i]), admin_asset_model::adminLabel(admins[i]) });
        } catch (const JsonParseError &e) {
            throw e.inside("admins", i);
        }
    }
    return options;
}

namespace admin_asset_json {

// A missing map gives an empty list, not an error. Values need not be strings: null becomes the
// word "null" and the rest take their text form, so an entry is never dropped.
AdminAssetLabels strMap(JsonView obj, std::string_view key)
{
    AdminAssetLabels labels;
    const std::optional<JsonView> map = json::optionalObject(obj, key);
    if (!map) {
        return labels;
    }
    for (const auto &[k, value] : map->members()) {
        labels.append({ QString::fromUtf8(k),
            value.isNull() ? QStringLiteral("null") : json::textForm(value) });
    }
    return labels;
}

// Unset optionals are written as null and not left out, so the body has the same keys whatever the
// form holds. Strings go through toStdString, which yields the UTF-8 that nlohmann::json expects.
Json body(const AdminAssetBody &body)
{
    using admin_asset_model::orNull;
    Json json = Json::object();
    json["name"] = body.name.toStdString();
    json["category"] = body.category.toStdString();
    json["vendor"] = orNull(body.vendor);
    json["purchase_url"] = orNull(body.purchaseUrl);
    json["account"] = orNull(body.account);
    json["purchased_at"] = orNull(body.purchasedAt);
    json["expires_at"] = orNull(body.expiresAt);
    json["billing_cycle"] = body.billingCycle.toStdString();
    // Passes through number(), so 1500.0 is sent as 1500 while 12.5 keeps its fraction.
    json["cost"] = body.cost ? admin_asset_model::number(*body.cost) : Json(nullptr);
    json["currency"] = body.currency.toStdString();
    json["auto_renew"] = body.autoRenew;
    json["responsible_id"] = body.responsibleId ? Json(*body.responsibleId) : Json(nullptr);
    json["notes"] = orNull(body.notes);
    return json;
}

} // namespace admin_asset_json
