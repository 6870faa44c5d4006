#pragma once

#include "core/providers/provider_container.h"
#include "models/member/order.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

class ApiClient;

/// The member's orders on the server: one method per endpoint. Failures reach the caller
/// unchanged (an ApiException, or a JsonParseError for a reply of the wrong shape).
class OrdersRepository
{
public:
    explicit OrdersRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<std::vector<Order>> list();
    QCoro::Task<Order> detail(qint64 orderId);
    /// Places an order for a product's plan.
    QCoro::Task<Order> create(qint64 productId, qint64 planId);
    /// Places an order for a research tool.
    QCoro::Task<Order> createForTool(qint64 toolId);
    QCoro::Task<> cancel(qint64 orderId);
    /// The address of the order's receipt.
    QCoro::Task<QString> receiptUrl(qint64 orderId);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<OrdersRepository> ordersRepositoryProvider;
/// Every order of the member, in the server's order.
extern const FutureProvider<std::vector<Order>> ordersProvider;
/// One order by its id.
extern const FutureFamily<Order, qint64> orderDetailProvider;
