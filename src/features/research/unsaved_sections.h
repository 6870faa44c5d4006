#pragma once

#include <QString>
#include <optional>

/// Edits to sections whose editor closed without the author's choice (a session that expired
/// closes every page), kept in memory only, for the life of the process, to be offered back
/// when that section is opened again.
namespace unsaved_sections {

struct Text
{
    QString heading;
    QString body;
};

void keep(qint64 sectionId, Text text);
/// The kept text of the section, which is kept no longer.
[[nodiscard]] std::optional<Text> take(qint64 sectionId);

} // namespace unsaved_sections
