#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/admin_research.h"

/// A research of the review queue: the title in bold with its status badge at the end, the
/// author, category and chapter count under it, and when it was last changed.
class ResearchTileDelegate : public AdminCardDelegate<ReviewResearch>
{
    Q_OBJECT

public:
    explicit ResearchTileDelegate(QObject *parent = nullptr);
};
