/*
 * Builds what the admin card painter needs from a catalogue card, with the star and the status
 * badge merged into one picture because the card has a single slot at its end. cardOf() fills that
 * slot only when it is given a badge.
 */
#include "features/admin/catalogue/catalogue_card_delegate.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QPainter>

namespace catalogue_card {

const QColor kStar(0xF5, 0x9E, 0x0B);
constexpr int kStarSize = 15;
constexpr int kStarGap = 6;

QPixmap endPicture(const QPixmap &badge, bool featured, qreal dpr)
{
    // Without a star to add, or a badge to add it to, the badge goes back unchanged.
    if (!featured || badge.isNull()) {
        return badge;
    }
    const QSizeF badgeSize = badge.deviceIndependentSize();
    // Sizes here are in device-independent pixels. A badge of 60 by 20 gives 15 + 6 + 60 = 81 wide
    // and 20 high; fractions round up so that no edge is cut off.
    const QSize size(kStarSize + kStarGap + int(std::ceil(badgeSize.width())),
                     std::max(kStarSize, int(std::ceil(badgeSize.height()))));
    // The pixmap holds physical pixels, 162 by 40 for that example at a ratio of 2. Setting the
    // ratio before painting lets the drawing below keep to device-independent units.
    QPixmap picture(size * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QPixmap star = Icons::pixmap(u"star", kStar, kStarSize, dpr);
    painter.drawPixmap(QPointF(0, (size.height() - kStarSize) / 2.0), star);
    painter.drawPixmap(QPointF(kStarSize + kStarGap, (size.height() - badgeSize.height()) / 2.0),
                       badge);
    return picture;
}

admin_person_card::Card cardOf(const CatalogueCard &card, const QPixmap &badge)
{
    admin_person_card::Card painted;
    painted.title = card.title;
    if (!card.subtitle.isEmpty()) {
        painted.lines.append({card.subtitle, ThemeColors::secondary});
    }
    if (!badge.isNull()) {
        painted.endBadge = endPicture(badge, card.featured, badge.devicePixelRatio());
    }
    return painted;
}

} // namespace catalogue_card
