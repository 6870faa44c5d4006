#pragma once

#include "models/admin/admin_vpn.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class QWidget;

/// Lets the admin pick a plan to give in a bottom sheet over `context`'s window: one row per
/// entry of `plans` (the customer reply's "plans"), its name over its days. A plan whose
/// "is_active" is not true reads " · inactive" and cannot be picked. Completes with the plan's
/// code, or nothing when the sheet was dismissed.
QCoro::Task<std::optional<QString>> pickVpnPlan(QWidget *context, std::vector<VpnPlan> plans);
