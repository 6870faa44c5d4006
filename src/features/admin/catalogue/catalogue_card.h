#pragma once

#include "features/admin/admin_person_card.h"

#include <QString>
#include <functional>

/// What a catalogue card says: the title in bold, an amber star when featured, the status
/// word's badge, and a grey subtitle under them unless it is empty.
struct CatalogueCard
{
    QString title;
    QString subtitle;
    QString status;
    bool featured = false;
};

namespace catalogue_card {

inline constexpr CardDelegate::Frame kFrame { .gap = 10, .padX = 14, .padY = 14 };

/// The star before the status badge; none unless featured.
[[nodiscard]] std::optional<admin_person_card::Badge> starOf(const CatalogueCard &card);
/// The subtitle's line; none for an empty subtitle.
[[nodiscard]] QList<admin_person_card::Line> linesOf(const CatalogueCard &card);

/// Cards of items of type `T`; `describe` says what the card of one says.
template <typename T>
[[nodiscard]] typename AdminCardDelegate<T>::Shape shape(
    std::function<CatalogueCard(const T &)> describe)
{
    using Badge = admin_person_card::Badge;
    return { .title = [describe](const T &item) { return describe(item).title; },
        .subtitle = [describe](const T &item) { return linesOf(describe(item)); },
        .endBadge = [describe](const T &item) -> std::optional<Badge> {
            return Badge::status(describe(item).status);
        },
        .endMark = [describe](const T &item) { return starOf(describe(item)); } };
}

} // namespace catalogue_card
