#pragma once

#include "widgets/lists/card_list_page.h"

struct Order;

/// The member's orders, newest as the server sorts them; a row opens the order.
class OrdersScreen : public CardListPage
{
    Q_OBJECT

public:
    /// `title` is the app bar's text ("My Orders" from the member menu).
    explicit OrdersScreen(const QString &title, QWidget *parent = nullptr);

    /// The second line of an order's card: plan, order number and age joined by " · ".
    [[nodiscard]] static QString subtitleOf(const Order &order);
};
