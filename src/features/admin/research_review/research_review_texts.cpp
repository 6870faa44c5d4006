/*
 * Turns the records of a research review into the short strings and the badge look shown for them.
 * Each function reads one record or value, formats it and returns the result, so calls can come in
 * any order. Optional fields are tested before they are read, so an absent author, category,
 * reviewer or time shortens the text and leaves no stray separator.
 */
#include "features/admin/research_review/research_review_texts.h"

#include "core/format.h"
#include "features/kit/research_texts.h"
#include "models/admin/admin_research.h"
#include "widgets/quib/quib_badge.h"

namespace research_review {

namespace {
const QString kDot = QStringLiteral(" · ");
const QStringView kTimePattern = u"d MMM y, HH:mm";
} // namespace

QuibAppearance appearance(ReviewStatus status)
{
    switch (status) {
    case ReviewStatus::Published:
    case ReviewStatus::Approved:
        return QuibAppearance::success;
    case ReviewStatus::Submitted:
    case ReviewStatus::UnderReview:
        return QuibAppearance::info;
    case ReviewStatus::ChangesRequested:
        return QuibAppearance::warning;
    case ReviewStatus::Archived:
        return QuibAppearance::danger;
    default:
        return QuibAppearance::neutral;
    }
}

QString tileLine(const ReviewResearch &research)
{
    // The parts are gathered first and joined last, so the dot falls only between them. With no
    // author, category "Health" and 3 chapters the line is "Health · 3 chapters".
    QStringList parts;
    if (research.author) {
        parts << *research.author;
    }
    if (research.category) {
        parts << *research.category;
    }
    parts << research_texts::counted(research.chaptersCount, QStringLiteral("chapter"));
    return parts.join(kDot);
}

std::optional<QString> updatedLine(const ReviewResearch &research)
{
    if (!research.updatedAt) {
        return std::nullopt;
    }
    return QStringLiteral("Updated ") + format::dateTime(*research.updatedAt, kTimePattern);
}

QString historyTitle(const ReviewHistory &entry)
{
    // Works on a copy, because the replacement edits in place and the record must keep its raw
    // action. An action "changes_requested" reads "changes requested".
    QString title = entry.action;
    title.replace(u'_', u' ');
    if (entry.reviewer) {
        title += kDot + *entry.reviewer;
    }
    return title;
}

QStringList historyLines(const ReviewHistory &entry)
{
    QStringList lines;
    if (entry.comment && !entry.comment->isEmpty()) {
        lines << *entry.comment;
    }
    if (entry.createdAt) {
        lines << format::dateTime(*entry.createdAt, kTimePattern);
    }
    return lines;
}

QString categoryLine(const admin_research::ResearchCategoryRow &category)
{
    return QString::number(category.researchesCount) + QStringLiteral(" research · /")
        + category.slug;
}

QString deleteCategoryTitle(const QString &name)
{
    return QStringLiteral("Delete \"") + name + QStringLiteral("\"?");
}

QString deleteCategoryMessage(qint64 count)
{
    // Zero and negative counts share this wording, so `counted` is only reached with 1 or more.
    if (count <= 0) {
        return QStringLiteral("This category is not used.");
    }
    return research_texts::counted(count, QStringLiteral("research paper"))
        + QStringLiteral(" will have no category.");
}

} // namespace research_review
