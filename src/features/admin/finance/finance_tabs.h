#pragma once

#include "widgets/lists/tabbed_lists_page.h"

/// The ten tabs of the unlocked finance section, starting on "Overview". A tab's view is made
/// when shown and, unless it is kept, dropped when left.
class FinanceTabs : public TabbedListsPage
{
    Q_OBJECT

public:
    explicit FinanceTabs(QWidget *parent = nullptr);
};
