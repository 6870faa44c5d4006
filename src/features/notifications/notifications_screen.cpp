/*
 * Shows the notification list with a "Mark all read" button and handles the opening of a row. Both
 * actions go through actions::run into free coroutines that hold the provider container and do not
 * rely on the screen, so they can finish after it is gone. After a successful write they
 * invalidate notificationsProvider, the same provider the list watches.
 */
#include "features/notifications/notifications_screen.h"

#include "core/action_runner.h"
#include "data/member/notifications_repository.h"
#include "features/notifications/notification_row_delegate.h"
#include "features/orders/order_detail_screen.h"
#include "widgets/pages/navigator.h"

#include <QPointer>
#include <QPushButton>

namespace {

// Outlives the screen on purpose: the list and the bell reload even when the user has left.
QCoro::Task<> markAllAndReload(ProviderContainer *container)
{
    // If this throws, the coroutine ends here and the list is not invalidated.
    co_await container->read(notificationsRepositoryProvider).markAllRead();
    container->invalidate(notificationsProvider);
}

// The parameters are taken by value because the coroutine can suspend, and references to the
// caller's objects could dangle by the time it resumes.
QCoro::Task<> openNotification(
    QPointer<QWidget> screen, ProviderContainer *container, AppNotification notification)
{
    if (!notification.read) {
        bool marked = false;
        try {
            co_await container->read(notificationsRepositoryProvider).markRead(notification.id);
            marked = true;
        } catch (...) {
            // Dropped without a message; the row stays unread.
        }
        // A failed mark ends the whole action, so the order is not opened either.
        if (!marked) {
            co_return;
        }
        container->invalidate(notificationsProvider);
    }
    // The screen may have been destroyed during the await; the QPointer is then null and no page
    // is opened.
    if (notification.orderId && screen && hasAppNavigator()) {
        appNavigator().open(new OrderDetailScreen(*notification.orderId, QStringLiteral("Order")));
    }
}

} // namespace

NotificationsScreen::NotificationsScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Notifications"), parent)
    , m_container(&providers())
{
    watchList(notificationsProvider, &NotificationList::items,
        { .name = QStringLiteral("notificationList"),
            .emptyText = QStringLiteral("You're all caught up."),
            .delegate = new NotificationRowDelegate,
            .text = [](const AppNotification &notification) { return notification.message; },
            .open = [this](const AppNotification &notification) { open(notification); } });

    m_markAll = new QPushButton(QStringLiteral("Mark all read"), this);
    m_markAll->setObjectName(QStringLiteral("markAllRead"));
    m_markAll->setProperty("variant", QStringLiteral("text"));
    m_markAll->setCursor(Qt::PointingHandCursor);
    connect(m_markAll, &QPushButton::clicked, this, &NotificationsScreen::markAllRead);
    addAction(m_markAll);
}

NotificationsScreen::~NotificationsScreen() = default;

void NotificationsScreen::markAllRead()
{
    ProviderContainer *container = m_container;
    actions::Options options;
    // The request can outlast the button, so the pointer is checked on each call.
    options.setBusy = [button = QPointer<QPushButton>(m_markAll)](bool busy) {
        if (button) {
            button->setEnabled(!busy);
        }
    };
    // A failure leaves the list as it is, without a message.
    options.onError = [](const QString &, const ApiException *) {};
    actions::run(
        this, [container] { return markAllAndReload(container); }, std::move(options));
}

void NotificationsScreen::open(const AppNotification &notification)
{
    // A read notification without an order has nothing to mark or open. An unread one without an
    // order goes on, just to be marked.
    if (notification.read && !notification.orderId) {
        return;
    }
    ProviderContainer *container = m_container;
    QPointer<QWidget> screen(this);
    actions::run(this, [screen, container, notification] {
        return openNotification(screen, container, notification);
    });
}
