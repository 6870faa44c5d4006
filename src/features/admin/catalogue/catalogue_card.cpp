/*
 * Turns a card's featured flag and subtitle into the optional badge and the lines that shape()
 * passes on to the card delegate.
 */
#include "features/admin/catalogue/catalogue_card.h"

#include "theme/theme_colors.h"

namespace catalogue_card {

const QColor kStar(0xF5, 0x9E, 0x0B);

std::optional<admin_person_card::Badge> starOf(const CatalogueCard &card)
{
    if (!card.featured) {
        return std::nullopt;
    }
    return admin_person_card::Badge::icon(QStringLiteral("star"), kStar);
}

QList<admin_person_card::Line> linesOf(const CatalogueCard &card)
{
    // An empty subtitle gives no line at all, not a line with empty text.
    if (card.subtitle.isEmpty()) {
        return {};
    }
    return { { card.subtitle, ThemeColors::secondary } };
}

} // namespace catalogue_card
