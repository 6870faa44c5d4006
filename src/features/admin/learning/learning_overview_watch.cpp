/*
 * Copies the overview whenever the provider changes and holds a value, then tells the screen,
 * which thus finds the new rights in place.
 */
#include "features/admin/learning/learning_overview_watch.h"

#include "data/admin/admin_learning_repository.h"

LearningOverviewWatch::LearningOverviewWatch(std::function<void()> onChange)
    : m_onChange(std::move(onChange))
{
    m_watch = providers().listen(adminLearningOverviewProvider, [this] {
        sync();
        if (m_onChange) {
            m_onChange();
        }
    });
    // Takes over an overview loaded before the listening began; this call does not run `onChange`.
    sync();
}

void LearningOverviewWatch::sync()
{
    const AsyncValue<LearningAdminOverview> &value
        = providers().read(adminLearningOverviewProvider);
    if (value.hasValue()) {
        m_last = value.value();
    }
}
