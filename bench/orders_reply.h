#pragma once

#include <QByteArray>

namespace bench_orders {

/// A list reply of 10,000 order-shaped rows, about 5 MB, made once.
const QByteArray &reply();

} // namespace bench_orders
