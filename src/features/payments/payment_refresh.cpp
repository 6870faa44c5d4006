/*
 * Marks the order's detail, the order list and the payment history as out of date in the given
 * container.
 */
#include "features/payments/payment_refresh.h"

#include "data/member/orders_repository.h"
#include "data/member/payments_repository.h"

namespace payments {

void refreshAfterPayment(ProviderContainer &container, qint64 orderId)
{
    container.invalidate(orderDetailProvider(orderId));
    container.invalidate(ordersProvider);
    container.invalidate(paymentsProvider);
}

} // namespace payments
