#pragma once

#include "widgets/page_scaffold.h"

#include <QPointer>

class AsyncValueViewBase;
class QuibButton;
struct AdminUser;

/// "User": an account's facts, subscriptions and recent orders, and, for an account without
/// the admin flag, the button that suspends or reactivates it.
class AdminUserDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminUserDetailScreen(qint64 userId, QWidget *parent = nullptr);

    [[nodiscard]] qint64 userId() const { return m_userId; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// Null for an admin account, or before the account has loaded.
    [[nodiscard]] QuibButton *statusButton() const { return m_statusButton; }

    /// Asks, then suspends an active account or reactivates a suspended one.
    void toggleStatus(const AdminUser &user);

private:
    QWidget *build(const AdminUser &user);
    void setBusy(bool busy);

    qint64 m_userId;
    bool m_busy = false;
    AsyncValueViewBase *m_view = nullptr;
    QPointer<QuibButton> m_statusButton;
};
