/*
 * Describes an asset's card to the shared card delegate as a set of closures: title, lines below
 * it and end badge. The text helpers are static, so the list screen can use the same facts line
 * without a delegate.
 */
#include "features/admin/assets/asset_card_delegate.h"

#include "features/admin/assets/asset_display.h"
#include "theme/theme_colors.h"

#include <QStringList>

AssetCardDelegate::AssetCardDelegate(QObject *parent)
    : AdminCardDelegate<AdminAsset>(
        { .title = [](const AdminAsset &asset) { return asset.name; },
            .subtitle = [](const AdminAsset &asset) -> QList<Line> {
                QList<Line> lines { { factsLine(asset), ThemeColors::secondary } };
                // Tested here as well as in keeperLine, so an asset without a name gets one line
                // and not a blank second one.
                if (asset.responsibleName) {
                    lines.append({ keeperLine(asset), ThemeColors::onSurface });
                }
                return lines;
            },
            .endBadge = [](const AdminAsset &asset) -> std::optional<Badge> {
                return Badge::of(
                    asset_display::ends(asset), asset_display::stateAppearance(asset.state));
            } },
        Frame { .gap = 8, .padX = 16, .padY = 14 }, parent)
{ }

QString AssetCardDelegate::factsLine(const AdminAsset &asset)
{
    QStringList parts { asset.categoryLabel };
    // A vendor that is missing or empty is skipped, otherwise the join would leave two separators
    // with nothing between them.
    if (asset.vendor && !asset.vendor->isEmpty()) {
        parts << *asset.vendor;
    }
    parts << asset.cycleLabel;
    if (asset.cost) {
        parts << asset_display::cost(asset);
    }
    return parts.join(QStringLiteral(" · "));
}

QString AssetCardDelegate::keeperLine(const AdminAsset &asset)
{
    return asset.responsibleName ? QStringLiteral("Looked after by ") + *asset.responsibleName
                                 : QString();
}
