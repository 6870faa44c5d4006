#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/admin_order.h"

#include <QList>

/// An order of the admin order list: the title with its status badge, a wrapping row of the
/// type, renewal and plan badges, the customer and order number, then the amount with how long
/// ago it was placed.
namespace order_card {

/// The badges of the second line, in order; each only where the order has what it shows.
[[nodiscard]] QList<admin_person_card::Badge> badgesOf(const AdminOrder &order);

[[nodiscard]] AdminCardDelegate<AdminOrder>::Shape shape();

} // namespace order_card
