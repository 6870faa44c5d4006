#include "features/admin/assets/asset_card_delegate.h"

#include "features/admin/assets/asset_display.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace asset_card_delegate {

constexpr int kGap = 12;
constexpr int kLineGap = 2;

} // namespace asset_card_delegate

AssetCardDelegate::AssetCardDelegate(QObject *parent)
    : RecordCardDelegate<AdminAsset>(Frame{.gap = 8, .padX = 16, .padY = 14}, parent)
{
}

QString AssetCardDelegate::factsLine(const AdminAsset &asset)
{
    QStringList parts{asset.categoryLabel};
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
    return asset.responsibleName ? u"Looked after by " + *asset.responsibleName : QString();
}

int AssetCardDelegate::recordHeight(const AdminAsset &asset, int) const
{
    using asset_card_delegate::kLineGap;
    const int small = QFontMetrics(smallFont()).height();
    int height = QFontMetrics(titleFont()).height() + kLineGap + small;
    if (asset.responsibleName) {
        height += kLineGap + small;
    }
    return height;
}

void AssetCardDelegate::paintRecord(QPainter &painter, const QRect &content,
                                    const AdminAsset &asset) const
{
    using namespace asset_card_delegate;
    const QPixmap state = badge(asset_display::ends(asset),
                                asset_display::stateAppearance(asset.state), pixelRatio(painter));
    const QSize stateSize = state.deviceIndependentSize().toSize();
    const int nameHeight = QFontMetrics(titleFont()).height();
    painter.drawPixmap(QPoint(content.right() - stateSize.width() + 1,
                              content.top() + (nameHeight - stateSize.height()) / 2),
                       state);

    drawElided(painter,
               QRect(content.left(), content.top(),
                     qMax(1, content.width() - stateSize.width() - kGap), nameHeight),
               titleFont(), ThemeColors::onSurface, asset.name);
    const int small = QFontMetrics(smallFont()).height();
    int top = content.top() + nameHeight + kLineGap;
    drawElided(painter, QRect(content.left(), top, content.width(), small), smallFont(),
               ThemeColors::secondary, factsLine(asset));
    if (asset.responsibleName) {
        top += small + kLineGap;
        drawElided(painter, QRect(content.left(), top, content.width(), small), smallFont(),
                   ThemeColors::onSurface, keeperLine(asset));
    }
}
