/*
 * A read-only, flat list over offers handed over at construction; with no way to change rows, a
 * new list needs a new model. Optional texts that are missing come out as invalid variants, except
 * the deadline.
 */
#include "features/scholarships/scholarship_list_model.h"

#include "features/scholarships/scholarship_deadline_badge.h"

ScholarshipListModel::ScholarshipListModel(std::vector<Scholarship> scholarships, QObject *parent)
    : QAbstractListModel(parent), m_scholarships(std::move(scholarships))
{
}

int ScholarshipListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_scholarships.size());
}

QVariant ScholarshipListModel::data(const QModelIndex &index, int role) const
{
    // Also refuses rows out of range, so at() below does not throw.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Scholarship &scholarship = at(index.row());
    // Lets a view tell a missing text from an empty one.
    const auto optional = [](const std::optional<QString> &text) {
        return text ? QVariant(*text) : QVariant();
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return scholarship.title;
    case SlugRole:
        return scholarship.slug;
    case FeaturedRole:
        return scholarship.isFeatured;
    case CountryRole:
        return optional(scholarship.country);
    case ShortDescriptionRole:
        return optional(scholarship.shortDescription);
    case DeadlineRole:
        // Shares the badge's text, so a missing deadline gives the dash here, not an invalid
        // variant.
        return ScholarshipDeadlineBadge::textFor(scholarship);
    case ExpiredRole:
        return scholarship.isExpired;
    default:
        return {};
    }
}
