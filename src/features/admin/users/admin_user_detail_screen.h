#pragma once

#include "features/admin/admin_detail_page.h"

#include <QPointer>

class QuibButton;
struct AdminUser;

/// "User": an account's facts, subscriptions and recent orders, and, for an account without
/// the admin flag, the button that suspends or reactivates it.
class AdminUserDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit AdminUserDetailScreen(qint64 userId, QWidget *parent = nullptr);

    [[nodiscard]] qint64 userId() const { return m_userId; }
    /// Null for an admin account, or before the account has loaded.
    [[nodiscard]] QuibButton *statusButton() const { return m_statusButton; }

    /// Asks, then suspends an active account or reactivates a suspended one.
    void toggleStatus(const AdminUser &user);

private:
    void fill(const AdminUser &user, AdminDetailColumn &column);
    void setBusy(bool busy);

    qint64 m_userId;
    bool m_busy = false;
    QPointer<QuibButton> m_statusButton;
};
