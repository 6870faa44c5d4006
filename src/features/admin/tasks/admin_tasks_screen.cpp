#include "features/admin/tasks/admin_tasks_screen.h"

#include "data/admin_tasks_api.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/tasks/admin_task_card_delegate.h"
#include "features/admin/tasks/admin_task_detail_screen.h"
#include "features/admin/tasks/admin_task_form_screen.h"
#include "features/admin/tasks/task_pages.h"
#include "widgets/quib/quib_button.h"

#include <QVBoxLayout>

namespace admin_tasks_screen {

/// The view chips a first page offers: "Everyone" only to those who may see it, and each
/// chip with its count when the page gives one. No page, no counts.
AdminFilterOptions viewOptions(const AdminTaskPage *page)
{
    const std::pair<const char *, const char *> views[] = {
            {"mine", "Given to me"}, {"given", "I gave"}, {"all", "Everyone"}};
    AdminFilterOptions options;
    for (const auto &[key, label] : views) {
        const QString view = QLatin1String(key);
        if (view == QLatin1String("all") && !(page && page->canSeeAll)) {
            continue;
        }
        QString text = QLatin1String(label);
        if (const std::optional<qint64> count = page ? page->countOf(view) : std::nullopt) {
            text += u' ' + QString::number(*count);
        }
        options.append({view, text});
    }
    return options;
}

} // namespace admin_tasks_screen

AdminTasksScreen::AdminTasksScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Team tasks"), parent), m_viewRow(nullptr)
{
    m_give = setPrimaryAction(QStringLiteral("Give a task"), QStringLiteral("add"),
                              [] { openPage(new AdminTaskFormScreen(std::nullopt)); });
    m_give->setObjectName(QStringLiteral("giveTask"));

    auto *views = new QWidget;
    m_viewRow = new QVBoxLayout(views);
    m_viewRow->setContentsMargins(0, 0, 0, 0);
    addHeader(views);
    m_search = addSearchField(adminTaskSearchProvider, QStringLiteral("Search task titles"));
    m_statusBar = addFilterBar(adminTaskStatusProvider,
                               {{QStringLiteral("open"), QStringLiteral("Open")},
                                {QStringLiteral("done"), QStringLiteral("Done")},
                                {QStringLiteral("cancelled"), QStringLiteral("Cancelled")},
                                {QStringLiteral("any"), QStringLiteral("All")}});

    m_delegate = new AdminTaskCardDelegate;
    watchPages<AdminTaskRow>(
            adminTasksProvider,
            [](ProviderContainer &c, qint64 page) {
                return c.read(adminTasksRepositoryProvider)
                        .tasks(c.read(adminTaskSearchProvider),
                               adminTaskStatusWord(c.read(adminTaskStatusProvider)),
                               c.read(adminTaskViewProvider), page);
            },
            {.name = QStringLiteral("taskList"),
             .emptyText = QStringLiteral("No tasks here."),
             .delegate = m_delegate,
             .text = [](const AdminTaskRow &task) { return task.title; },
             .open = [](const AdminTaskRow &task) {
                 openPage(new AdminTaskDetailScreen(task.id));
             }});

    ProviderContainer &container = providers();
    m_pageWatch = container.listen(adminTasksProvider, [this] { showViews(); });
    m_viewWatch = container.listen(adminTaskViewProvider, [this] { showViews(); });
    showViews();
}

AdminTasksScreen::~AdminTasksScreen() = default;

void AdminTasksScreen::openPage(QWidget *page)
{
    task_pages::open(page, [container = QPointer<ProviderContainer>(&providers())] {
        if (container) {
            container->invalidate(adminTasksProvider);
        }
    });
}

void AdminTasksScreen::showViews()
{
    ProviderContainer &container = providers();
    const AsyncValue<AdminTaskPage> &page = container.read(adminTasksProvider);
    const QString view = container.read(adminTaskViewProvider);
    // The page's rows are worded for the view they were asked with.
    m_delegate->setView(view);

    // While another page loads, the chips keep the counts of the one before.
    const bool loading = !page.hasValue() && !page.hasError();
    AdminFilterOptions options = loading && m_viewBar
            ? m_viewOptions
            : admin_tasks_screen::viewOptions(page.valueOrNull());
    if (!m_viewBar || options != m_viewOptions) {
        if (m_viewBar) {
            // Not deleted at once: its chip's click may be what changed the list.
            m_viewBar->hide();
            m_viewBar->deleteLater();
        }
        m_viewOptions = options;
        m_viewBar = new AdminFilterBar(std::move(options), view,
                                       [container = &container](const AdminFilterKey &key) {
                                           container->set(adminTaskViewProvider,
                                                          key.value_or(QStringLiteral("mine")));
                                       });
        m_viewBar->setObjectName(QStringLiteral("taskViews"));
        m_viewRow->addWidget(m_viewBar);
    } else {
        m_viewBar->setSelected(view);
    }
}
