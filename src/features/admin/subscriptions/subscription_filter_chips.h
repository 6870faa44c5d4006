#pragma once

#include "core/providers/provider_container.h"
#include "features/admin/admin_filter_bar.h"

#include <functional>
#include <vector>

class AdminChipButton;
class QPushButton;

namespace sub_filters {

/// Sets one filter of the subscription list (see withSubFilter()): the list loads page 1 again.
void set(ProviderContainer &container, const QString &key, const QString &value,
    const QString &label = {});

} // namespace sub_filters

/// The chips over the subscription list, in one strip: the customer (while
/// one is set), product, plan, end date, device and order, and "Clear all" while anything is
/// set. A chip in force reads its filter's label and ends in a delete mark; a click picks
/// another option from a sheet of the first page's products, plans or devices.
class SubscriptionFilterChips : public AdminChipStrip
{
    Q_OBJECT

public:
    /// `clearAll` runs for "Clear all".
    explicit SubscriptionFilterChips(std::function<void()> clearAll, QWidget *parent = nullptr);
    ~SubscriptionFilterChips() override;

    /// The chip of the filter `key` ("user", "product", "plan", "expires", "device", "sort").
    [[nodiscard]] AdminChipButton *chip(const QString &key) const;
    [[nodiscard]] QPushButton *clearAllChip() const { return m_clearAll; }

private:
    void show();

    std::vector<std::pair<QString, AdminChipButton *>> m_chips;
    QPushButton *m_clearAll;
    std::vector<ProviderSubscription> m_watches;
};
