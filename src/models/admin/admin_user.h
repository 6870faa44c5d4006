#pragma once

#include "core/json_fwd.h"
#include "models/admin/admin_order.h"

#include <QString>
#include <optional>
#include <vector>

/// A subscription of an account, as its admin page lists it.
struct AdminUserSubscription
{
    QString product = QStringLiteral("—");
    QString status;
    /// As the server writes it, shown unchanged.
    std::optional<QString> endsAt;

    [[nodiscard]] static AdminUserSubscription fromJson(JsonView json);

    friend bool operator==(const AdminUserSubscription &, const AdminUserSubscription &) = default;
};

/// An account of the platform; the list sends the facts, the detail also its subscriptions and
/// recent orders.
struct AdminUser
{
    qint64 id = 0;
    QString name;
    QString email;
    /// "active" or "suspended".
    QString status = QStringLiteral("active");
    /// Only JSON true counts (1 does not).
    bool isAdmin = false;
    qint64 ordersCount = 0;
    qint64 activeSubscriptionsCount = 0;
    /// As the server words it.
    std::optional<QString> role;
    std::vector<AdminUserSubscription> subscriptions;
    std::vector<AdminOrder> orders;

    [[nodiscard]] static AdminUser fromJson(JsonView json);

    [[nodiscard]] bool isSuspended() const { return status == QLatin1String("suspended"); }

    friend bool operator==(const AdminUser &, const AdminUser &) = default;
};
