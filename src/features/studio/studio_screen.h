#pragma once

#include "widgets/lists/tabbed_lists_page.h"

class StudioClassesTab;
class StudioLessonsTab;

/// "Teaching Studio": the instructor's classes and lesson videos, a tab each, both from the
/// studio's one home.
class StudioScreen : public TabbedListsPage
{
    Q_OBJECT

public:
    explicit StudioScreen(QWidget *parent = nullptr);

    /// Null until the tab is first shown.
    [[nodiscard]] StudioClassesTab *classesTab() const;
    [[nodiscard]] StudioLessonsTab *lessonsTab() const;
};
