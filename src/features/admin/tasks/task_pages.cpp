/*
 * Pushes a page onto the application's navigator as a background action and reports its end to the
 * caller.
 */
#include "features/admin/tasks/task_pages.h"

#include "app/navigator.h"
#include "core/action_runner.h"

#include <QWidget>

namespace task_pages {

void open(QWidget *page, std::function<void()> ended)
{
    if (!hasAppNavigator()) {
        // With no navigator to take the page, it is freed here and ended() is not run.
        delete page;
        return;
    }
    actions::runInBackground(QStringLiteral("task page"),
                             [page, ended = std::move(ended)]() -> QCoro::Task<> {
                                 co_await appNavigator().push(page);
                                 ended();
                             });
}

} // namespace task_pages
