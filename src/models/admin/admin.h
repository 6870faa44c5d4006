#pragma once

// The records of the admin console's central area: its pages, orders, payments, reports and
// accounts. Their parse rules: "id" must be a number; any other key may be missing or null
// and takes its default, but a present value of the wrong type fails the parse; a real is
// truncated where an integer is wanted; a boolean is true only for JSON true.

#include "models/admin/admin_list.h"
#include "models/admin/admin_order.h"
#include "models/admin/admin_payment.h"
#include "models/admin/admin_reports.h"
#include "models/admin/admin_user.h"
