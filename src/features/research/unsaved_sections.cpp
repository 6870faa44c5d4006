/*
 * Keeps at most one text for each section id in a hash inside the container; keep() stores it and
 * take() hands it out once, removing it in the same call.
 */
#include "features/research/unsaved_sections.h"

#include "core/providers/provider_container.h"

#include <QHash>

namespace unsaved_sections {

namespace {
const StateProvider<QHash<qint64, Text>> keptSectionsProvider({});
} // namespace

void keep(ProviderContainer &container, qint64 sectionId, Text text)
{
    container.update(keptSectionsProvider, [&](QHash<qint64, Text> kept) {
        // A second text for the same id replaces the first.
        kept.insert(sectionId, std::move(text));
        return kept;
    });
}

std::optional<Text> take(ProviderContainer &container, qint64 sectionId)
{
    QHash<qint64, Text> kept = container.read(keptSectionsProvider);
    const auto it = kept.constFind(sectionId);
    if (it == kept.constEnd()) {
        return std::nullopt;
    }
    // Copied out first, because the erase invalidates the iterator.
    Text text = *it;
    kept.erase(it);
    container.set(keptSectionsProvider, std::move(kept));
    return text;
}

} // namespace unsaved_sections
