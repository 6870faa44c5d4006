#pragma once

#include <QtGlobal>

class ProviderContainer;

namespace payments {

/// After a payment of `orderId` was reported or settled: the order, the order list and the
/// payment history reload, in this order, wherever they are shown.
void refreshAfterPayment(ProviderContainer &container, qint64 orderId);

} // namespace payments
