#pragma once

#include "features/admin/admin_list_page.h"

class AdminFilterBar;

/// The errors the platform's server recorded, open, resolved or all; a card opens the log.
class ErrorLogsScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit ErrorLogsScreen(QWidget *parent = nullptr);

    [[nodiscard]] AdminFilterBar *filterBar() const { return m_filter; }

private:
    AdminFilterBar *m_filter;
};
