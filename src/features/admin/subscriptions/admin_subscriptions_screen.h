#pragma once

#include "features/admin/admin_list_page.h"

#include <vector>

class AdminFilterBar;
class AdminSearchField;
class QLabel;
class SubscriptionFilterChips;

/// All customers' subscriptions, a server page at a time: a search on Enter, a status bar,
/// filter chips, and cards whose product, customer, plan, end date and device narrow the list
/// to their value. A click elsewhere on a card opens the subscription.
class AdminSubscriptionsScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AdminSubscriptionsScreen(QWidget *parent = nullptr);
    ~AdminSubscriptionsScreen() override;

    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    [[nodiscard]] AdminFilterBar *statusBar() const { return m_status; }
    [[nodiscard]] SubscriptionFilterChips *chips() const { return m_chips; }
    [[nodiscard]] QLabel *countLine() const { return m_count; }

    /// Empties the search field, every filter and the status.
    void clearAll();

private:
    void showCount();

    AdminSearchField *m_search;
    AdminFilterBar *m_status;
    SubscriptionFilterChips *m_chips;
    QLabel *m_count;
    ProviderSubscription m_pageWatch;
};
