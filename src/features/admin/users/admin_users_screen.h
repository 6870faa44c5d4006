#pragma once

#include "features/admin/admin_list_page.h"

class AdminSearchField;

/// "Users": every account of the platform, searched by name or e-mail while typing; an
/// account opens its page.
class AdminUsersScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AdminUsersScreen(QWidget *parent = nullptr);

    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }

private:
    AdminSearchField *m_search;
};
