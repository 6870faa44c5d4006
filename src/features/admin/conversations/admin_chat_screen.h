#pragma once

#include "features/admin/admin_chip_button.h"
#include "features/admin/admin_list_page.h"

class QAction;
class QLabel;

/// "Messages": the support inbox. Status tabs with their counts, a period and a search (on
/// Enter) filter the members' conversations; a conversation opens its thread, and the title
/// bar leads to the auto-reply settings. The filters stay for the session.
class AdminChatScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AdminChatScreen(QWidget *parent = nullptr);
    ~AdminChatScreen() override;

    /// Opens the period sheet; the choice is stored, a dismissed sheet changes nothing.
    void pickPeriod();

    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    /// Shown only while a search is stored.
    [[nodiscard]] QAction *clearSearchAction() const;
    [[nodiscard]] AdminChipButton *periodChip() const { return m_period; }
    [[nodiscard]] AdminFilterBar *statusBar() const { return m_status; }
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }

private:
    void showFilters();

    AdminSearchField *m_search;
    AdminChipButton *m_period;
    AdminFilterBar *m_status;
    QLabel *m_empty;
    std::vector<ProviderSubscription> m_watches;
};
