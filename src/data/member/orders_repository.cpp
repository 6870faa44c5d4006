/*
 * Maps order actions to requests under "/orders" and turns the replies into Order values. The
 * providers fetch the repository from the container and run list() or detail(). Placing and
 * cancelling are called on the repository itself and refresh no provider, so the caller has to
 * invalidate whatever should show the change.
 */
#include "data/member/orders_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace {

// Shared base for the calls on one order, which append their own suffix: orderPath(42) + "/cancel"
// gives "/orders/42/cancel".
QString orderPath(qint64 orderId)
{
    return QStringLiteral("/orders/") + ApiClient::pathSegment(QString::number(orderId));
}

} // namespace

const ServiceProvider<OrdersRepository> ordersRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<OrdersRepository>(c.read(apiClientProvider));
});

const FutureProvider<std::vector<Order>> ordersProvider(
    [](Ref ref) { return ref.read(ordersRepositoryProvider).list(); });

const FutureFamily<Order, qint64> orderDetailProvider(
    [](Ref ref, qint64 orderId) { return ref.read(ordersRepositoryProvider).detail(orderId); });

QCoro::Task<std::vector<Order>> OrdersRepository::list()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/orders"));
    co_return json::dataListOf<Order>(reply);
}

QCoro::Task<Order> OrdersRepository::detail(qint64 orderId)
{
    const JsonDocument reply = co_await m_api.get(orderPath(orderId));
    co_return json::dataRecord<Order>(reply);
}

QCoro::Task<Order> OrdersRepository::create(qint64 productId, qint64 planId)
{
    // Built before the co_await: g++ 12 cannot keep a braced body of literals in its frame.
    Json body;
    body["product_id"] = productId;
    body["plan_id"] = planId;
    // The body is moved into the request, so it must not be read after this line.
    const JsonDocument reply = co_await m_api.post(QStringLiteral("/orders"), std::move(body));
    co_return json::dataRecord<Order>(reply);
}

QCoro::Task<Order> OrdersRepository::createForTool(qint64 toolId)
{
    // Goes to the same endpoint as create(); the body names a "tool_id" in place of the
    // "product_id" and "plan_id" pair, and that is the whole difference between the two requests.
    Json body;
    body["tool_id"] = toolId;
    const JsonDocument reply = co_await m_api.post(QStringLiteral("/orders"), std::move(body));
    co_return json::dataRecord<Order>(reply);
}

QCoro::Task<> OrdersRepository::cancel(qint64 orderId)
{
    co_await m_api.post(orderPath(orderId) + QStringLiteral("/cancel"));
}

QCoro::Task<QString> OrdersRepository::receiptUrl(qint64 orderId)
{
    const JsonDocument reply
        = co_await m_api.get(orderPath(orderId) + QStringLiteral("/receipt-url"));
    // "url" is read from the top level of the reply, not through dataRecord as an order is.
    co_return json::requiredText(json::object(reply), "url");
}
