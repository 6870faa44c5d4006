/*
 * Derives a badge's text and appearance from an offer in two static functions, which the card
 * delegate and list model also call without building a widget.
 */
#include "features/scholarships/scholarship_deadline_badge.h"

ScholarshipDeadlineBadge::ScholarshipDeadlineBadge(const Scholarship &scholarship, QWidget *parent)
    : QuibBadge(textFor(scholarship), appearanceFor(scholarship), parent)
{
    setObjectName(QStringLiteral("deadlineBadge"));
}

QString ScholarshipDeadlineBadge::textFor(const Scholarship &scholarship)
{
    // Only a missing label becomes the dash.
    return scholarship.deadlineLabel ? *scholarship.deadlineLabel : QStringLiteral("—");
}

QuibAppearance ScholarshipDeadlineBadge::appearanceFor(const Scholarship &scholarship)
{
    return scholarship.isExpired ? QuibAppearance::danger : QuibAppearance::info;
}
