#pragma once

// The lines the research screens write from records, in one place.

#include <QString>

struct MyResearchRow;
struct ResearchCard;
struct ResearchDetail;

namespace research_texts {

/// "1 paper", "0 papers": the singular only for exactly 1.
[[nodiscard]] QString counted(qint64 count, const QString &singular);

/// "by " + the author (or "Contributor") + " · " + the age; the separator stays without an age.
[[nodiscard]] QString byline(const ResearchCard &card);
/// The progress line under a started paper: "40% complete" (absent counts as 0).
[[nodiscard]] QString percentComplete(const ResearchCard &card);
/// "by Author · 12 May 2025 · 3 views"; no separator for a missing date.
[[nodiscard]] QString detailMeta(const ResearchDetail &detail);
/// The progress row is shown only above 0.
[[nodiscard]] bool showsProgress(qint64 percent);
/// "Start reading" below 1 %, "Continue reading" from there.
[[nodiscard]] QString readingButton(qint64 percent);
/// The area (or "Uncategorised") · the chapter count · the age (or nothing).
[[nodiscard]] QString myResearchLine(const MyResearchRow &row);
/// "Changes requested: " + the reviewer's note.
[[nodiscard]] QString reviewNote(const QString &note);

} // namespace research_texts
