#include "features/research/unsaved_sections.h"

#include <QHash>

namespace unsaved_sections {

namespace {
QHash<qint64, Text> &kept()
{
    static QHash<qint64, Text> texts;
    return texts;
}
} // namespace

void keep(qint64 sectionId, Text text)
{
    kept().insert(sectionId, std::move(text));
}

std::optional<Text> take(qint64 sectionId)
{
    auto it = kept().find(sectionId);
    if (it == kept().end()) {
        return std::nullopt;
    }
    Text text = std::move(*it);
    kept().erase(it);
    return text;
}

} // namespace unsaved_sections
