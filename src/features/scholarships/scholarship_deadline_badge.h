#pragma once

#include "models/member/scholarship.h"
#include "widgets/quib/quib_badge.h"

/// The deadline of a scholarship as a badge: the server's label (or "—"), red once the offer
/// has expired, blue while it is open.
class ScholarshipDeadlineBadge : public QuibBadge
{
    Q_OBJECT

public:
    explicit ScholarshipDeadlineBadge(const Scholarship &scholarship, QWidget *parent = nullptr);

    [[nodiscard]] static QString textFor(const Scholarship &scholarship);
    [[nodiscard]] static QuibAppearance appearanceFor(const Scholarship &scholarship);
};
