#pragma once

#include <QString>
#include <optional>

class QWidget;
class QuibBadge;
enum class QuibAppearance;
struct AdminAsset;

/// How the asset screens word an asset: its end, its cost, its days and its state badge.
namespace asset_display {

/// "Never ends", "Ended 3 days ago", "Ends today", "Ends in 1 day".
[[nodiscard]] QString ends(const AdminAsset &asset);
/// "TZS 1,250,000" in whole shillings for exactly "TZS", "USD 12.50" for any other code;
/// "—" without a cost.
[[nodiscard]] QString cost(const AdminAsset &asset);
/// A stored day as "4 Mar 2026"; a text that is no ISO 8601 date stays as written; "—" for
/// none.
[[nodiscard]] QString day(const std::optional<QString> &text);
/// "expired" danger, "soon" warning, "active" success, anything else neutral.
[[nodiscard]] QuibAppearance stateAppearance(const QString &state);
/// ends() in the colours of the asset's state.
[[nodiscard]] QuibBadge *stateBadge(const AdminAsset &asset, QWidget *parent = nullptr);

} // namespace asset_display
