#pragma once

#include "core/json_fwd.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

/// One payment attempt on an order, manual or through a gateway.
struct OrderPayment
{
    QString amountLabel;
    /// "pending" until staff or a gateway settle it.
    QString status;

    [[nodiscard]] static OrderPayment fromJson(JsonView json);
    [[nodiscard]] bool isPending() const { return status == QLatin1String("pending"); }

    friend bool operator==(const OrderPayment &, const OrderPayment &) = default;
};

/// What a paid order releases: a product key, a download, or access to a tool.
struct OrderDelivery
{
    /// "tool", or "software" (any other word).
    QString type = QStringLiteral("software");
    /// "waiting", "expired", or any other word for an open delivery.
    QString state = QStringLiteral("waiting");
    std::optional<QString> key;
    std::optional<QString> fileName;
    std::optional<QString> downloadUrl;
    /// Local time.
    std::optional<QDateTime> expiresAt;

    /// Null or missing gives none; an object gives a delivery; anything else fails.
    [[nodiscard]] static std::optional<OrderDelivery> maybe(JsonView order);
    [[nodiscard]] static OrderDelivery fromJson(JsonView json);

    [[nodiscard]] bool isTool() const { return type == QLatin1String("tool"); }
    [[nodiscard]] bool isWaiting() const { return state == QLatin1String("waiting"); }
    [[nodiscard]] bool isExpired() const { return state == QLatin1String("expired"); }

    friend bool operator==(const OrderDelivery &, const OrderDelivery &) = default;
};

/// A member's order as the server keeps it; amounts come as ready-made labels.
struct Order
{
    qint64 id = 0;
    QString orderNumber;
    QString title = QStringLiteral("Order");
    /// The plan's name.
    std::optional<QString> plan;
    QString amountLabel;
    QString status = QStringLiteral("pending");
    bool canCancel = false;
    std::optional<QString> createdAgo;
    std::optional<QString> paymentInstructions;
    std::optional<QString> rejectionReason;
    std::vector<OrderPayment> payments;
    std::optional<OrderDelivery> delivery;

    [[nodiscard]] static Order fromJson(JsonView json);

    [[nodiscard]] bool isPending() const { return status == QLatin1String("pending"); }
    [[nodiscard]] bool isConfirmed() const { return status == QLatin1String("confirmed"); }
    [[nodiscard]] bool isRejected() const { return status == QLatin1String("rejected"); }
    /// Whether a payment awaits settlement (no new payment may start meanwhile).
    [[nodiscard]] bool hasPendingPayment() const;

    friend bool operator==(const Order &, const Order &) = default;
};
