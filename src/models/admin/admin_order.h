#pragma once

#include "core/json_fwd.h"
#include "models/status_word.h"

#include <QString>
#include <optional>
#include <vector>

/// One payment line of an order, as the admin console sees it.
struct AdminOrderPayment
{
    QString amountLabel;
    QString method;
    QString status;
    std::optional<QString> reference;

    /// The line's "id" must be a number, though it is not kept.
    [[nodiscard]] static AdminOrderPayment fromJson(JsonView json);

    friend bool operator==(const AdminOrderPayment &, const AdminOrderPayment &) = default;
};

enum class AdminOrderStatus {
    Pending,
    Paid,
    Active,
    Expired,
    Renewed,
    Confirmed,
    Rejected,
    Cancelled,
    Unknown
};

/// An order of any member, as the admin console lists and reviews it; amounts come as the
/// server's labels.
struct AdminOrder
{
    qint64 id = 0;
    QString orderNumber;
    QString title = QStringLiteral("Order");
    QString customerName = QStringLiteral("—");
    std::optional<QString> plan;
    QString amountLabel;
    /// "pending" when absent.
    StatusWord<AdminOrderStatus> status { AdminOrderStatus::Pending, QStringLiteral("pending") };
    std::optional<QString> createdAgo;
    std::optional<QString> rejectionReason;
    /// The customer's e-mail, from the reply's "customer" object.
    std::optional<QString> email;
    std::optional<QString> paymentInstructions;
    std::vector<AdminOrderPayment> payments;
    /// "subscription", "software", "vpn" or "tool".
    std::optional<QString> kind;
    std::optional<QString> typeLabel;
    /// Shown instead of `status` when present.
    std::optional<QString> displayStatus;
    std::optional<QString> displayStatusLabel;
    bool isRenewal = false;
    std::optional<QString> renewsOrderNumber;
    bool wasRenewed = false;

    [[nodiscard]] static AdminOrder fromJson(JsonView json);

    [[nodiscard]] static StatusWord<AdminOrderStatus> statusOf(const QString &word);

    [[nodiscard]] bool isConfirmed() const { return status.is(AdminOrderStatus::Confirmed); }

    friend bool operator==(const AdminOrder &, const AdminOrder &) = default;
};
