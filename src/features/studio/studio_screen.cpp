/*
 * Builds the studio page from two tabs made by factories and starts on Classes.
 */
#include "features/studio/studio_screen.h"

#include "features/studio/studio_classes_tab.h"
#include "features/studio/studio_lessons_tab.h"

StudioScreen::StudioScreen(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Teaching Studio"), QStringLiteral("studio"), parent)
{
    addTab(QStringLiteral("Classes"), [] { return new StudioClassesTab; });
    addTab(QStringLiteral("Lessons"), [] { return new StudioLessonsTab; });
    showTab(0);
}

StudioClassesTab *StudioScreen::classesTab() const
{
    // The fixed indexes in both accessors must match the addTab() order in the constructor, or the
    // casts give the wrong type.
    return static_cast<StudioClassesTab *>(tabList(0));
}

StudioLessonsTab *StudioScreen::lessonsTab() const
{
    return static_cast<StudioLessonsTab *>(tabList(1));
}
