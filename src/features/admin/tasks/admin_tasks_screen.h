#pragma once

#include "features/admin/admin_list_page.h"

class QuibButton;
struct AdminTaskPage;

/// "Team tasks": the tasks given to the admin, those the admin gave and, for those allowed,
/// everyone's, with their counts on the view chips, a status filter and a title search.
/// A task opens its page; "Give a task" opens the form. The list starts again from its first
/// page whenever a page opened from here ends.
class AdminTasksScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AdminTasksScreen(QWidget *parent = nullptr);
    ~AdminTasksScreen() override;

    /// Shows `page` and reloads the list once it ends.
    static void openPage(QWidget *page);

    [[nodiscard]] AdminFilterBar *viewBar() const { return m_viewBar; }
    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    [[nodiscard]] AdminFilterBar *statusBar() const { return m_statusBar; }
    [[nodiscard]] QuibButton *giveButton() const { return m_give; }

private:
    AdminFilterBar *m_viewBar;
    AdminSearchField *m_search;
    AdminFilterBar *m_statusBar;
    /// The view the rows are worded for.
    QString m_view;
    QuibButton *m_give;
    ProviderSubscription m_viewWatch;
};
