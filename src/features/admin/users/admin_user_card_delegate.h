#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/admin_user.h"

/// Paints an account of the admin user list: a round avatar with the name's initial, the name
/// (with an "Admin" badge for admin accounts) over the e-mail, and a "Suspended" badge at the
/// end for a suspended account.
class AdminUserCardDelegate : public AdminCardDelegate<AdminUser>
{
    Q_OBJECT

public:
    explicit AdminUserCardDelegate(QObject *parent = nullptr);

    /// The first character of the name in capitals; "?" for an empty name.
    [[nodiscard]] static QString initialOf(const QString &name);
};
