/*
 * Pushes a page on the application's navigator from a background coroutine, waits until the push
 * returns the page's result, then runs a follow-up. The two refreshing functions share open() and
 * differ only in whether the result matters; openThen() calls back instead and is tied to an
 * owner. With no navigator to take the page, it is deleted at once and no follow-up runs.
 */
#include "features/admin/open_then_refresh.h"

#include "core/action_runner.h"
#include "widgets/pages/navigator.h"

#include <QPointer>
#include <QWidget>

namespace open_then_refresh {

void open(QWidget *page, std::vector<Invalidation> invalidations, bool onlyOnTrue)
{
    if (!hasAppNavigator()) {
        delete page;
        return;
    }
    // Tied to the container, not to the opener: the lists reload though it closed meanwhile.
    QPointer<ProviderContainer> container(&providers());
    actions::runInBackground(QStringLiteral("opened page"),
        [page, container, invalidations = std::move(invalidations), onlyOnTrue]() -> QCoro::Task<> {
            const QVariant result = co_await appNavigator().push(page);
            // The type is tested as well because QVariant converts freely: the number 1 would pass
            // toBool() but does not count here. A page closed without a result gives an invalid
            // variant, which counts as unchanged.
            const bool changed
                = !onlyOnTrue || (result.typeId() == QMetaType::Bool && result.toBool());
            if (container && changed) {
                for (const Invalidation &invalidate : invalidations) {
                    invalidate(*container);
                }
            }
        });
}

} // namespace open_then_refresh

void openThenRefresh(QWidget *page, std::vector<Invalidation> invalidations)
{
    open_then_refresh::open(page, std::move(invalidations), false);
}

void openThenRefreshOnTrue(QWidget *page, std::vector<Invalidation> invalidations)
{
    open_then_refresh::open(page, std::move(invalidations), true);
}

void openThen(QWidget *page, QObject *owner, std::function<void(bool changed)> after)
{
    if (!hasAppNavigator()) {
        delete page;
        return;
    }
    // A null owner looks the same as one that has been destroyed, so `after` would not be called
    // for it.
    QPointer<QObject> alive(owner);
    actions::runInBackground(
        QStringLiteral("opened page"), [page, alive, after = std::move(after)]() -> QCoro::Task<> {
            const QVariant result = co_await appNavigator().push(page);
            if (alive) {
                after(result.typeId() == QMetaType::Bool && result.toBool());
            }
        });
}
