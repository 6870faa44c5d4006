#include "features/research/research_routes.h"

#include "app/navigator.h"
#include "features/research/research_category_screen.h"
#include "features/research/research_detail_screen.h"
#include "features/research/research_reader_screen.h"
#include "widgets/page_scaffold.h"
#include "widgets/placeholder_page.h"

namespace research_routes {

namespace {

void open(QWidget *page)
{
    if (hasAppNavigator()) {
        appNavigator().open(page);
    } else {
        delete page;
    }
}

// Until the editor exists its entry points open a page titled with what was asked for.
void openPlaceholder(const char *kind, const QString &title)
{
    auto *page = new PageScaffold(title);
    page->setObjectName(QLatin1String(kind) + QStringLiteral("Placeholder"));
    page->setBody(new PlaceholderPage(title));
    open(page);
}

} // namespace

void openCategory(const QString &slug, const QString &name)
{
    open(new ResearchCategoryScreen(slug, name));
}

void openDetail(const QString &slug)
{
    open(new ResearchDetailScreen(slug));
}

void openReader(const QString &slug, qint64 chapterId)
{
    open(new ResearchReaderScreen(slug, chapterId));
}

void openEditor(qint64 researchId)
{
    Q_UNUSED(researchId);
    openPlaceholder("researchEditor", QStringLiteral("Edit research"));
}

void startNewResearch(QWidget *anywhere)
{
    Q_UNUSED(anywhere);
    openPlaceholder("newResearch", QStringLiteral("New research"));
}

} // namespace research_routes
