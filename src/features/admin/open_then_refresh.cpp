#include "features/admin/open_then_refresh.h"

#include "app/navigator.h"
#include "core/action_runner.h"

#include <QPointer>
#include <QWidget>

void openThenRefresh(QWidget *page, std::vector<Invalidation> invalidations)
{
    if (!hasAppNavigator()) {
        delete page;
        return;
    }
    // Tied to the container, not to the opener: the lists reload though it closed meanwhile.
    QPointer<ProviderContainer> container(&providers());
    actions::runInBackground(
            QStringLiteral("opened page"),
            [page, container, invalidations = std::move(invalidations)]() -> QCoro::Task<> {
                co_await appNavigator().push(page);
                if (container) {
                    for (const Invalidation &invalidate : invalidations) {
                        invalidate(*container);
                    }
                }
            });
}
