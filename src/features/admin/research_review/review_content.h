#pragma once

// The parts of a research under review that the review page stacks: its chapters, each a card
// that opens to its sections, and its review history.

#include <vector>

class QWidget;
struct ReviewChapter;
struct ReviewHistory;

namespace review_content {

/// The chapter's title and "2 sections", opening to each section's heading in bold over its
/// Markdown; an empty body reads "Empty section" in italics. Links show but do nothing.
[[nodiscard]] QWidget *chapterCard(const ReviewChapter &chapter);

/// One compact row per entry, in the order given.
[[nodiscard]] QWidget *historyCard(const std::vector<ReviewHistory> &history);

} // namespace review_content
