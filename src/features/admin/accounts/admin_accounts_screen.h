#pragma once

#include "features/admin/admin_list_page.h"

class QuibButton;
class QToolButton;

/// "Shared accounts": the vault's accounts under a status filter that outlives the screen; an
/// account opens its page, "New" the form, the title bar's chart the plans bought.
class AdminAccountsScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AdminAccountsScreen(QWidget *parent = nullptr);

    [[nodiscard]] AdminFilterBar *filterBar() const { return m_filters; }
    [[nodiscard]] QuibButton *newButton() const { return m_new; }
    [[nodiscard]] QToolButton *plansButton() const { return m_plans; }

private:
    AdminFilterBar *m_filters;
    QuibButton *m_new;
    QToolButton *m_plans;
};
