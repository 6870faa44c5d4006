/*
 * Opens each research screen on the app's navigator, building it from the slug or id it is given,
 * so that callers such as the library home's cards need not include the screen classes; starting a
 * new paper is passed on to research_editor.
 */
#include "features/research/research_routes.h"

#include "features/research/research_category_screen.h"
#include "features/research/research_detail_screen.h"
#include "features/research/research_editor_screen.h"
#include "features/research/research_reader_screen.h"
#include "widgets/pages/navigator.h"

namespace research_routes {

void openCategory(const QString &slug, const QString &name)
{
    openOnAppNavigator(new ResearchCategoryScreen(slug, name));
}

void openDetail(const QString &slug)
{
    openOnAppNavigator(new ResearchDetailScreen(slug));
}

void openReader(const QString &slug, qint64 chapterId)
{
    openOnAppNavigator(new ResearchReaderScreen(slug, chapterId));
}

void openEditor(qint64 researchId)
{
    openOnAppNavigator(new ResearchEditorScreen(researchId));
}

void startNewResearch(QWidget *anywhere)
{
    research_editor::startNewResearch(anywhere);
}

} // namespace research_routes
