/*
 * Connects the user list to its provider and the search field to the search provider; no filtering
 * is done here. A card opens the detail screen by the account's id alone, so that screen loads the
 * account itself.
 */
#include "features/admin/users/admin_users_screen.h"

#include "data/admin/admin_repository.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/users/admin_user_card_delegate.h"
#include "features/admin/users/admin_user_detail_screen.h"

AdminUsersScreen::AdminUsersScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Users"), parent)
    , m_search(addSearchField(adminUsersSearchProvider, QStringLiteral("Search name or email"),
          AdminSearchField::Searches::asYouType))
{
    watchList(adminUsersProvider,
        Cards<AdminUser> { .name = QStringLiteral("userList"),
            .emptyText = QStringLiteral("No users found."),
            .delegate = new AdminUserCardDelegate,
            .text = [](const AdminUser &user) -> QString {
                return user.name + QStringLiteral(", ") + user.email;
            },
            .open =
                [](const AdminUser &user) {
                    // The list of things to reload is empty because a status change on the detail
                    // screen already refreshes adminUsersProvider.
                    openThenRefresh(
                        new AdminUserDetailScreen(user.id), std::vector<Invalidation> {});
                } });
}
