#pragma once

#include "features/admin/admin_list_page.h"

/// "Payments": the payments customers submitted, "Pending" first, filtered by status; a
/// payment opens its review. The filter stays for the session.
class AdminPaymentsScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AdminPaymentsScreen(QWidget *parent = nullptr);

    [[nodiscard]] AdminFilterBar *statusBar() const { return m_status; }

private:
    AdminFilterBar *m_status;
};
