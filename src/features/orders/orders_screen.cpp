#include "features/orders/orders_screen.h"

#include "app/navigator.h"
#include "features/orders/order_detail_screen.h"
#include "features/orders/order_list_model.h"
#include "features/orders/order_row_delegate.h"
#include "features/orders/orders_repository.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace {

/// A list that also opens the current row with Enter or Space.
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

} // namespace

OrdersScreen::OrdersScreen(const QString &title, QWidget *parent) : PageScaffold(title, parent)
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ordersPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#ordersPage { background-color: %1; }")
                            .arg(ThemeColors::surface.name()));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_view = watchAsync(
        page, ordersProvider,
        [this](const std::vector<Order> &orders) { return buildBody(orders); },
        refreshOf(ordersProvider));
    pageLayout->addWidget(m_view);
    setBody(page);
    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }
}

OrdersScreen::~OrdersScreen() = default;

QListView *OrdersScreen::list() const
{
    return qobject_cast<QListView *>(m_view->body());
}

QWidget *OrdersScreen::buildBody(const std::vector<Order> &orders)
{
    if (orders.empty()) {
        auto *empty = new QLabel(QStringLiteral("You have no orders yet."));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        AppTheme::setTextRole(empty, AppTheme::TextRole::bodyMedium);
        return empty;
    }

    auto *view = new RowList;
    view->setObjectName(QStringLiteral("orderList"));
    view->setFrameShape(QFrame::NoFrame);
    view->setAutoFillBackground(false);
    view->viewport()->setAutoFillBackground(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setResizeMode(QListView::Adjust);
    view->setUniformItemSizes(false);
    view->setMouseTracking(true);
    view->viewport()->setAttribute(Qt::WA_Hover);
    view->viewport()->setCursor(Qt::PointingHandCursor);
    auto *model = new OrderListModel(orders, view);
    view->setModel(model);
    view->setItemDelegate(new OrderRowDelegate(view));

    auto openRow = [this, model](const QModelIndex &index) {
        if (index.isValid()) {
            open(model->at(index.row()));
        }
    };
    view->onOpen = openRow;
    connect(view, &QListView::clicked, this, openRow);
    return view;
}

void OrdersScreen::open(const Order &order)
{
    if (hasAppNavigator()) {
        appNavigator().open(new OrderDetailScreen(order.id, order.title));
    }
}
