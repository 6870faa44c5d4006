/*
 * Fills the slots of the shared card with small functions, each turning an AdminUser into the text
 * or badge for its slot. Nothing is painted here, so a change to a card's content belongs in these
 * functions and one to its look does not.
 */
#include "features/admin/users/admin_user_card_delegate.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

AdminUserCardDelegate::AdminUserCardDelegate(QObject *parent)
    : AdminCardDelegate<AdminUser>(
        { .title = [](const AdminUser &user) { return user.name; },
            .titleBadge = [](const AdminUser &user) -> std::optional<Badge> {
                if (!user.isAdmin) {
                    return std::nullopt;
                }
                return Badge::of(QStringLiteral("Admin"), QuibAppearance::info);
            },
            .subtitle = [](const AdminUser &user) -> QList<Line> {
                return { { user.email, ThemeColors::secondary } };
            },
            .endBadge = [](const AdminUser &user) -> std::optional<Badge> {
                // Tested apart from isAdmin above, so a suspended admin gets both badges.
                if (!user.isSuspended()) {
                    return std::nullopt;
                }
                return Badge::status(user.status);
            },
            .avatar = [](const AdminUser &user) { return user.name; } },
        kFrame, parent)
{ }

QString AdminUserCardDelegate::initialOf(const QString &name)
{
    return admin_person_card::initialOf(name);
}
