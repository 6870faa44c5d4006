#pragma once

#include "models/order.h"
#include "widgets/page_scaffold.h"

#include <vector>

class AsyncValueViewBase;
class QListView;

/// The member's orders, newest as the server sorts them; a row opens the order.
class OrdersScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// `title` is the app bar's text ("My Orders" from the member menu).
    explicit OrdersScreen(const QString &title, QWidget *parent = nullptr);
    ~OrdersScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The list while orders are shown, otherwise null.
    [[nodiscard]] QListView *list() const;

private:
    QWidget *buildBody(const std::vector<Order> &orders);
    void open(const Order &order);

    AsyncValueViewBase *m_view = nullptr;
};
