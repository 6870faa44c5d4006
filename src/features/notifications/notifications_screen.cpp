#include "features/notifications/notifications_screen.h"

#include "app/navigator.h"
#include "core/action_runner.h"
#include "features/notifications/notification_list_model.h"
#include "features/notifications/notification_row_delegate.h"
#include "features/notifications/notifications_repository.h"
#include "features/orders/order_detail_screen.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// The rows as a list that also opens the current row with Enter or Space.
class RowList : public QListView
{
public:
    using QListView::QListView;
    std::function<void(const QModelIndex &)> onOpen;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            && currentIndex().isValid() && onOpen) {
            onOpen(currentIndex());
            return;
        }
        QListView::keyPressEvent(event);
    }
};

// Outlives the screen on purpose: the list and the bell reload even when the user has left.
QCoro::Task<> markAllAndReload(ProviderContainer *container)
{
    co_await container->read(notificationsRepositoryProvider).markAllRead();
    container->invalidate(notificationsProvider);
}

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
        if (!marked) {
            co_return;
        }
        container->invalidate(notificationsProvider);
    }
    if (notification.orderId && screen && hasAppNavigator()) {
        appNavigator().open(new OrderDetailScreen(*notification.orderId, QStringLiteral("Order")));
    }
}

} // namespace

NotificationsScreen::NotificationsScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Notifications"), parent), m_container(&providers())
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("notificationsPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#notificationsPage { background-color: %1; }")
                            .arg(ThemeColors::surface.name()));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_view = watchAsync(
        page, notificationsProvider,
        [this](const NotificationList &list) { return buildBody(list); },
        refreshOf(notificationsProvider));
    pageLayout->addWidget(m_view);
    setBody(page);

    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }
    m_markAll = new QPushButton(QStringLiteral("Mark all read"), this);
    m_markAll->setObjectName(QStringLiteral("markAllRead"));
    m_markAll->setProperty("variant", QStringLiteral("text"));
    m_markAll->setCursor(Qt::PointingHandCursor);
    connect(m_markAll, &QPushButton::clicked, this, &NotificationsScreen::markAllRead);
    addAction(m_markAll);
}

NotificationsScreen::~NotificationsScreen() = default;

QListView *NotificationsScreen::list() const
{
    return qobject_cast<QListView *>(m_view->body());
}

QWidget *NotificationsScreen::buildBody(const NotificationList &list)
{
    if (list.items.empty()) {
        auto *empty = new QLabel(QStringLiteral("You're all caught up."));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        AppTheme::setTextRole(empty, AppTheme::TextRole::bodyMedium);
        return empty;
    }

    auto *view = new RowList;
    view->setObjectName(QStringLiteral("notificationList"));
    view->setFrameShape(QFrame::NoFrame);
    // The rows sit on the page's grey, not on the list's white base.
    view->setStyleSheet(QStringLiteral("#notificationList { background: transparent; }"));
    view->viewport()->setAutoFillBackground(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows wrap their message to the width, so they are measured again whenever it changes
    // (a wrapping list lays out again on every resize, not only on a change of height).
    view->setWordWrap(true);
    view->setResizeMode(QListView::Adjust);
    view->setMouseTracking(true);
    view->viewport()->setCursor(Qt::PointingHandCursor);
    view->setModel(new NotificationListModel(list.items, view));
    view->setItemDelegate(new NotificationRowDelegate(view));

    auto *model = static_cast<NotificationListModel *>(view->model());
    auto openRow = [this, model](const QModelIndex &index) {
        if (index.isValid()) {
            open(model->at(index.row()));
        }
    };
    view->onOpen = openRow;
    connect(view, &QListView::clicked, this, openRow);
    return view;
}

void NotificationsScreen::markAllRead()
{
    ProviderContainer *container = m_container;
    actions::Options options;
    options.setBusy = [button = QPointer<QPushButton>(m_markAll)](bool busy) {
        if (button) {
            button->setEnabled(!busy);
        }
    };
    // A failure leaves the list as it is, without a message.
    options.onError = [](const QString &, const ApiException *) { };
    actions::run(this, [container] { return markAllAndReload(container); }, std::move(options));
}

void NotificationsScreen::open(const AppNotification &notification)
{
    if (notification.read && !notification.orderId) {
        return;
    }
    ProviderContainer *container = m_container;
    QPointer<QWidget> screen(this);
    actions::run(this, [screen, container, notification] {
        return openNotification(screen, container, notification);
    });
}
