#pragma once

#include "core/providers/provider_container.h"
#include "models/admin/admin_learning.h"

#include <functional>
#include <optional>

/// Follows the learning overview for a screen: the rights and choices last loaded. A reload
/// that fails keeps them, so a passing failure takes no tab or button away; before the first
/// load, and after a failed first load, there are none and every right is false.
class LearningOverviewWatch
{
public:
    /// `onChange` runs whenever what the watch holds may have changed.
    explicit LearningOverviewWatch(std::function<void()> onChange = {});

    /// The overview last loaded.
    [[nodiscard]] const std::optional<LearningAdminOverview> &overview() const { return m_last; }
    [[nodiscard]] bool canManage() const { return m_last && m_last->canManage; }

private:
    void sync();

    std::optional<LearningAdminOverview> m_last;
    std::function<void()> m_onChange;
    ProviderSubscription m_watch;
};
