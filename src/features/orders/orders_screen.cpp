/*
 * Configures the base page's list with the orders provider, a card delegate fed by four strings,
 * and a handler that opens the order's detail page.
 */
#include "features/orders/orders_screen.h"

#include "data/member/orders_repository.h"
#include "features/orders/order_detail_screen.h"
#include "widgets/lists/amount_card_delegate.h"
#include "widgets/pages/navigator.h"

#include <QStringList>

OrdersScreen::OrdersScreen(const QString &title, QWidget *parent)
    : CardListPage(title, parent)
{
    watchList(ordersProvider,
        { .name = QStringLiteral("orderList"),
            .emptyText = QStringLiteral("You have no orders yet."),
            .delegate = AmountCardDelegate::of<Order>(8,
                [](const Order &order) -> AmountCardDelegate::Lines {
                    return { order.title, subtitleOf(order), order.amountLabel, order.status };
                }),
            .text = [](const Order &order) { return order.title; },
            .open =
                [](const Order &order) {
                    // With no navigator set up, opening a row does nothing and no page is created.
                    if (hasAppNavigator()) {
                        appNavigator().open(new OrderDetailScreen(order.id, order.title));
                    }
                } });
}

QString OrdersScreen::subtitleOf(const Order &order)
{
    // Absent parts are left out before joining, so no stray separator appears: number "A1" with
    // age "2 days ago" and no plan gives "A1 · 2 days ago".
    QStringList parts;
    if (order.plan) {
        parts << *order.plan;
    }
    parts << order.orderNumber;
    if (order.createdAgo) {
        parts << *order.createdAgo;
    }
    return parts.join(QStringLiteral(" · "));
}
