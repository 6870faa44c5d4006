#pragma once

// The lines the research review writes from its records, in one place.

#include <QString>
#include <QStringList>
#include <optional>

enum class QuibAppearance;
enum class ReviewStatus;
struct ReviewHistory;
struct ReviewResearch;
namespace admin_research {
struct ResearchCategoryRow;
}

namespace research_review {

/// A status's badge colour: published and approved green, submitted and under review blue,
/// changes requested amber, archived red, any other word neutral.
[[nodiscard]] QuibAppearance appearance(ReviewStatus status);

/// The author, the category (each when known) and "3 chapters", joined by " · ".
[[nodiscard]] QString tileLine(const ReviewResearch &research);
/// "Updated 4 Mar 2026, 10:20"; nothing without an update time.
[[nodiscard]] std::optional<QString> updatedLine(const ReviewResearch &research);

/// The action with its "_" as blanks, then " · " and the reviewer when known.
[[nodiscard]] QString historyTitle(const ReviewHistory &entry);
/// The comment (when not empty) and the time (when known), one a line.
[[nodiscard]] QStringList historyLines(const ReviewHistory &entry);

/// "12 research · /health": the count, and the slug after a slash.
[[nodiscard]] QString categoryLine(const admin_research::ResearchCategoryRow &category);
/// Delete "Health"?
[[nodiscard]] QString deleteCategoryTitle(const QString &name);
/// What deleting a category with `count` research does to them.
[[nodiscard]] QString deleteCategoryMessage(qint64 count);

} // namespace research_review
