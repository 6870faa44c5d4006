#pragma once

#include <QString>
#include <optional>

class ProviderContainer;

/// Edits to sections whose editor closed without the author's choice (a session that expired
/// closes every page), kept in memory only, for the life of the container (the process), to be
/// offered back when that section is opened again.
namespace unsaved_sections {

struct Text
{
    QString heading;
    QString body;
    bool operator==(const Text &) const = default;
};

void keep(ProviderContainer &container, qint64 sectionId, Text text);
/// The kept text of the section, which is kept no longer.
[[nodiscard]] std::optional<Text> take(ProviderContainer &container, qint64 sectionId);

} // namespace unsaved_sections
