#pragma once

#include "models/admin_user.h"
#include "widgets/card_delegate.h"

/// Paints an account of the admin user list: a round avatar with the name's initial, the name
/// (with an "Admin" badge for admin accounts) over the e-mail, and a "Suspended" badge at the
/// end for a suspended account.
class AdminUserCardDelegate : public RecordCardDelegate<AdminUser>
{
    Q_OBJECT

public:
    static constexpr int kAvatar = 40;

    explicit AdminUserCardDelegate(QObject *parent = nullptr);

    /// The first character of the name in capitals; "?" for an empty name.
    [[nodiscard]] static QString initialOf(const QString &name);

protected:
    [[nodiscard]] int recordHeight(const AdminUser &user, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content, const AdminUser &user) const override;
};
