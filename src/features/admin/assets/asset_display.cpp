/*
 * Turns an asset's stored values into the words and colours shown to the user. The functions keep
 * no state, and stateBadge combines two of them.
 */
#include "features/admin/assets/asset_display.h"

#include "core/date_time.h"
#include "core/format.h"
#include "models/admin/admin_asset.h"
#include "widgets/quib/quib_badge.h"

namespace asset_display {

QString ends(const AdminAsset &asset)
{
    if (!asset.daysLeft) {
        return QStringLiteral("Never ends");
    }
    const qint64 days = *asset.daysLeft;
    if (days == 0) {
        return QStringLiteral("Ends today");
    }
    // Zero has been handled, so the sign alone picks the wording: -3 gives "Ended 3 days ago" and
    // 1 gives "Ends in 1 day".
    const qint64 count = days < 0 ? -days : days;
    const QString unit = count == 1 ? QStringLiteral(" day") : QStringLiteral(" days");
    if (days < 0) {
        return QStringLiteral("Ended ") + QString::number(count) + unit + QStringLiteral(" ago");
    }
    return QStringLiteral("Ends in ") + QString::number(count) + unit;
}

QString cost(const AdminAsset &asset)
{
    if (!asset.cost) {
        return QStringLiteral("—");
    }
    // The comparison is case-sensitive, so "tzs" takes the two-decimal path below.
    if (asset.currency == QLatin1String("TZS")) {
        return format::tzsRounded(*asset.cost);
    }
    return asset.currency + u' ' + format::groupedDecimals(*asset.cost, 2);
}

QString day(const std::optional<QString> &text)
{
    if (!text) {
        return QStringLiteral("—");
    }
    const std::optional<QDate> date = readIsoDate(*text);
    // A text that cannot be read as a date is shown unchanged, so the stored value stays visible.
    return date ? format::date(*date, u"d MMM y") : *text;
}

QuibAppearance stateAppearance(const QString &state)
{
    if (state == QLatin1String("expired")) {
        return QuibAppearance::danger;
    }
    if (state == QLatin1String("soon")) {
        return QuibAppearance::warning;
    }
    if (state == QLatin1String("active")) {
        return QuibAppearance::success;
    }
    // "no_expiry" ends up here, as does a state this function does not know.
    return QuibAppearance::neutral;
}

QuibBadge *stateBadge(const AdminAsset &asset, QWidget *parent)
{
    // The wording comes from daysLeft and the colour from state, so a new state needs a colour
    // above but no new text.
    auto *badge = new QuibBadge(ends(asset), stateAppearance(asset.state), parent);
    badge->setObjectName(QStringLiteral("assetState"));
    return badge;
}

} // namespace asset_display
