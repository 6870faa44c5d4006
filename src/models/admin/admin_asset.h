#pragma once

// The company assets register: what the company pays for again and again (domains, hosting,
// licences), with the choices of its form. The server decides each asset's state, its days
// left, whether it may be renewed and whether the viewer may manage assets.

#include "core/json_fwd.h"
#include "models/admin/admin_list.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <utility>

/// Keys with their labels, in the server's order.
using AdminAssetLabels = QList<std::pair<QString, QString>>;

/// The label of `key` in `labels`; nothing when they do not list it.
[[nodiscard]] std::optional<QString> adminAssetLabelOf(
    const AdminAssetLabels &labels, const QString &key);

/// One asset of the register.
struct AdminAsset
{
    qint64 id = 0;
    QString name;
    QString category = QStringLiteral("other");
    QString categoryLabel;
    /// "expired", "soon", "active" or "no_expiry" (others are shown neutral).
    QString state = QStringLiteral("no_expiry");
    QString billingCycle = QStringLiteral("yearly");
    QString cycleLabel;
    QString currency = QStringLiteral("TZS");
    std::optional<QString> vendor;
    std::optional<QString> purchaseUrl;
    std::optional<QString> account;
    /// As the server wrote them: a date, a date-time, or text that is neither.
    std::optional<QString> purchasedAt;
    std::optional<QString> expiresAt;
    /// Negative once ended; absent when it never ends.
    std::optional<qint64> daysLeft;
    std::optional<double> cost;
    bool autoRenew = false;
    std::optional<qint64> responsibleId;
    std::optional<QString> responsibleName;
    std::optional<QString> responsibleJobTitle;
    std::optional<QString> notes;
    bool canRenew = false;

    [[nodiscard]] static AdminAsset fromJson(JsonView json);
    /// The cost as it is written to be edited ("12000.0"); empty without one.
    [[nodiscard]] QString costText() const;

    friend bool operator==(const AdminAsset &, const AdminAsset &) = default;
};

/// One page of the register, with the counts per state, the categories the page names and
/// whether the viewer may manage assets.
struct AdminAssetPage : AdminList<AdminAsset>
{
    /// State key to count, in the server's order.
    QList<std::pair<QString, qint64>> counts;
    AdminAssetLabels categories;
    bool canManage = false;

    /// The count of `state`, when the page gives one.
    [[nodiscard]] std::optional<qint64> countOf(const QString &state) const;

    /// A list reply asked for page `requested`.
    [[nodiscard]] static AdminAssetPage fromReply(JsonView reply, qint64 requested);

    friend bool operator==(const AdminAssetPage &, const AdminAssetPage &) = default;
};

/// The choices of the asset form.
struct AdminAssetOptions
{
    AdminAssetLabels categories;
    AdminAssetLabels cycles;
    /// Admin id to label ("Asha (Accountant)"), in the server's order.
    QList<std::pair<qint64, QString>> admins;

    [[nodiscard]] static AdminAssetOptions fromJson(JsonView json);

    friend bool operator==(const AdminAssetOptions &, const AdminAssetOptions &) = default;
};

/// What the asset form sends to create or change an asset; every key travels, absent ones as
/// null.
struct AdminAssetBody
{
    QString name;
    QString category;
    std::optional<QString> vendor;
    std::optional<QString> purchaseUrl;
    std::optional<QString> account;
    /// "yyyy-MM-dd", or a stored text the client could not read, sent back as it came.
    std::optional<QString> purchasedAt;
    std::optional<QString> expiresAt;
    QString billingCycle;
    std::optional<double> cost;
    QString currency;
    bool autoRenew = false;
    std::optional<qint64> responsibleId;
    std::optional<QString> notes;

    friend bool operator==(const AdminAssetBody &, const AdminAssetBody &) = default;
};

namespace admin_asset_json {

/// An object's keys and values in their text forms, in order; null values read "null", a
/// missing or null object gives none, anything else fails.
[[nodiscard]] AdminAssetLabels strMap(JsonView obj, std::string_view key);

/// The body as the server takes it, keys in the form's order.
[[nodiscard]] Json body(const AdminAssetBody &body);

} // namespace admin_asset_json
