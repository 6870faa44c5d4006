/*
 * Lists the team's tasks, narrowed by a view, a search text and a status. Each of these lives in a
 * provider shared between its input and the page loader, which reads all three when it asks the
 * repository for a page. Opening a task or the form goes through openPage(), which ties the list's
 * provider to that page so the list is refreshed.
 */
#include "features/admin/tasks/admin_tasks_screen.h"

#include "data/admin/admin_tasks_repository.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/tasks/admin_task_card.h"
#include "features/admin/tasks/admin_task_detail_screen.h"
#include "features/admin/tasks/admin_task_form_screen.h"
#include "widgets/quib/quib_button.h"

namespace admin_tasks_screen {

// These keys do double duty: the repository is asked with them, and the card picks its last line
// by the same words. A key changed here must change in both places.
const AdminFilterOptions &views()
{
    static const AdminFilterOptions options = {
        { QStringLiteral("mine"), QStringLiteral("Given to me") },
        { QStringLiteral("given"), QStringLiteral("I gave") },
        { QStringLiteral("all"), QStringLiteral("Everyone") },
    };
    return options;
}

/// "Everyone" is offered only to those the first page lets see it; no page, no such chip.
bool viewOffered(const AdminTaskPage *page, const AdminFilterKey &view)
{
    return view != QLatin1String("all") || (page && page->canSeeAll);
}

} // namespace admin_tasks_screen

AdminTasksScreen::AdminTasksScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Team tasks"), parent)
{
    m_give = setPrimaryAction(QStringLiteral("Give a task"), QStringLiteral("add"),
        [] { openPage(new AdminTaskFormScreen(std::nullopt)); });
    m_give->setObjectName(QStringLiteral("giveTask"));

    m_viewBar = addFilterBar(adminTaskViewProvider, admin_tasks_screen::views());
    m_viewBar->setObjectName(QStringLiteral("taskViews"));
    // While another page loads, the chips keep the counts of the one before.
    followFirstPage(m_viewBar,
        AdminFilterPageRules<AdminTaskPage> { .count
            = [](const AdminTaskPage &page,
                  const AdminFilterKey &view) { return page.countOf(view.value_or(QString())); },
            .shows = &admin_tasks_screen::viewOffered,
            .keepWhileLoading = true });
    m_search = addSearchField(adminTaskSearchProvider, QStringLiteral("Search task titles"));
    // These words are filters, not the statuses a task is given on its page: "open" and "any" are
    // not among those. They pass through adminTaskStatusWord() before they reach the repository.
    m_statusBar = addFilterBar(adminTaskStatusProvider,
        { { QStringLiteral("open"), QStringLiteral("Open") },
            { QStringLiteral("done"), QStringLiteral("Done") },
            { QStringLiteral("cancelled"), QStringLiteral("Cancelled") },
            { QStringLiteral("any"), QStringLiteral("All") } });

    // Read before the list is set up, since its cards ask for m_view when they are painted.
    m_view = providers().read(adminTaskViewProvider);
    watchPages<AdminTaskRow>(adminTasksProvider,
        [](ProviderContainer &c, qint64 page) {
            return c.read(adminTasksRepositoryProvider)
                .tasks(c.read(adminTaskSearchProvider),
                    adminTaskStatusWord(c.read(adminTaskStatusProvider)),
                    c.read(adminTaskViewProvider), page);
        },
        { .name = QStringLiteral("taskList"),
            .emptyText = QStringLiteral("No tasks here."),
            .delegate = new AdminCardDelegate<AdminTaskRow>(
                admin_task_card::shape([this] { return m_view; })),
            .text = [](const AdminTaskRow &task) { return task.title; },
            .open
            = [](const AdminTaskRow &task) { openPage(new AdminTaskDetailScreen(task.id)); } });

    // The page's rows are worded for the view they were asked with.
    m_viewWatch = providers().listen(adminTaskViewProvider, [this] {
        // The new view is stored before the repaint is asked for, so the rows are painted with its
        // wording. update() only schedules the painting.
        m_view = providers().read(adminTaskViewProvider);
        list()->viewport()->update();
    });
}

AdminTasksScreen::~AdminTasksScreen() = default;

// Takes no state from the screen, which lets the callbacks above call it without capturing `this`.
void AdminTasksScreen::openPage(QWidget *page)
{
    openThenRefresh(page, adminTasksProvider);
}
