/*
 * Shows one account and lets the admin flip it between active and suspended. The constructor
 * watches the account's provider, and the watch hands each account to fill(), which writes the
 * facts, the lists and the foot button into the column. A press goes through toggleStatus(), which
 * asks, sends the opposite status and names the providers to refresh. The busy flag is kept on the
 * screen, not only on the button, because fill() may make a new button while a request is still
 * running.
 */
#include "features/admin/users/admin_user_detail_screen.h"

#include "data/admin/admin_repository.h"
#include "features/admin/admin_action.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"

AdminUserDetailScreen::AdminUserDetailScreen(qint64 userId, QWidget *parent)
    : AdminDetailPage(QStringLiteral("User"), parent)
    , m_userId(userId)
{
    watch(adminUserProvider(userId),
        [this](const AdminUser &user, AdminDetailColumn &column) { fill(user, column); });
}

void AdminUserDetailScreen::fill(const AdminUser &user, AdminDetailColumn &column)
{
    // A role given by the account wins over the admin flag: with isAdmin set and a role of
    // "Support", the row reads "Support", and only without a role does it read "Admin".
    const QString role
        = user.role.value_or(user.isAdmin ? QStringLiteral("Admin") : QStringLiteral("Member"));
    column
        .addFacts({ { QStringLiteral("Name"), user.name }, { QStringLiteral("Email"), user.email },
            { QStringLiteral("Role"), role },
            { QStringLiteral("Status"), QString(), new QuibStatusBadge(user.status) },
            { QStringLiteral("Orders"), QString::number(user.ordersCount) },
            { QStringLiteral("Active subs"), QString::number(user.activeSubscriptionsCount) } })
        ->setObjectName(QStringLiteral("userFacts"));

    if (!user.subscriptions.empty()) {
        column.addSection(QStringLiteral("Subscriptions"));
        for (const AdminUserSubscription &subscription : user.subscriptions) {
            // Without an end the line is the product alone, so no separator is left hanging.
            const QString text = subscription.endsAt
                ? subscription.product + QStringLiteral(" · ends ") + *subscription.endsAt
                : subscription.product;
            column.addStatusLine(text, subscription.status)
                ->setObjectName(QStringLiteral("subscription"));
        }
    }
    if (!user.orders.empty()) {
        column.addSection(QStringLiteral("Recent orders"));
        for (const AdminOrder &order : user.orders) {
            column
                .addStatusLine(
                    order.title + QStringLiteral(" · ") + order.orderNumber, order.status.text)
                ->setObjectName(QStringLiteral("order"));
        }
    }

    // Cleared first, so that an account now carrying the admin flag does not leave the pointer on
    // the button of an earlier fill.
    m_statusButton = nullptr;
    if (!user.isAdmin) {
        const bool suspended = user.isSuspended();
        // The press comes after fill() has returned, so the handler keeps its own copy of the
        // user. Passing m_busy makes a button built during a request start out busy.
        m_statusButton = column.addFootButton(
            suspended ? QStringLiteral("Reactivate user") : QStringLiteral("Suspend user"),
            suspended ? QStringLiteral("lock_open") : QStringLiteral("block"),
            [this, user] { toggleStatus(user); },
            suspended ? QuibVariant::success : QuibVariant::danger, m_busy);
        m_statusButton->setObjectName(QStringLiteral("toggleStatus"));
    }
}

void AdminUserDetailScreen::toggleStatus(const AdminUser &user)
{
    // Stops a second request from starting while one is under way, also when the call does not
    // come from the button.
    if (m_busy) {
        return;
    }
    const bool suspended = user.isSuspended();
    const AdminConfirm confirm = suspended
        ? AdminConfirm { .title = QStringLiteral("Reactivate user?"),
              .message = user.name + QStringLiteral(" will be able to sign in again."),
              .confirmLabel = QStringLiteral("Reactivate"),
              .variant = QuibVariant::success }
        : AdminConfirm { .title = QStringLiteral("Suspend user?"),
              .message = user.name + QStringLiteral(" will not be able to sign in."),
              .confirmLabel = QStringLiteral("Suspend"),
              .variant = QuibVariant::danger };
    // Both providers are named because the status shows in two places: on this page and as the
    // badge in the user list.
    AdminAction(this)
        .confirm(confirm)
        .busy([this](bool busy) { setBusy(busy); })
        .notice(QStringLiteral("User updated."))
        .refresh({ adminUserProvider(m_userId), adminUsersProvider })
        .send([repository = &providers().read(adminRepositoryProvider), id = m_userId,
                  status = suspended ? QStringLiteral("active")
                                     : QStringLiteral("suspended")]() -> QCoro::Task<QString> {
            // Works only on the captured repository, id and status, never on the screen. The
            // status is the opposite of the one the dialog described: "active" for a suspended
            // account, "suspended" otherwise.
            co_await repository->setUserStatus(id, status);
            co_return QString();
        });
}

void AdminUserDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    // Null for an admin account, and also once the button has been deleted, since a QPointer
    // clears itself. The flag above is set either way, for the next fill() to use.
    if (m_statusButton) {
        m_statusButton->setBusy(busy);
    }
}
