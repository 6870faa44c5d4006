#pragma once

#include "features/admin/admin_list_page.h"

class FloatingActionButton;
class QToolButton;

/// "Shared accounts": the vault's accounts under a status filter that outlives the screen; an
/// account opens its page, "New" the form, the title bar's chart the plans bought.
class AdminAccountsScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AdminAccountsScreen(QWidget *parent = nullptr);

    [[nodiscard]] AdminFilterBar *filterBar() const { return m_filters; }
    [[nodiscard]] FloatingActionButton *newButton() const { return m_new; }
    [[nodiscard]] QToolButton *plansButton() const { return m_plans; }

private:
    AdminFilterBar *m_filters;
    FloatingActionButton *m_new;
    QToolButton *m_plans;
};
