#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <optional>
#include <vector>

/// One proof picture of a payment.
struct AdminProof
{
    /// Where the picture's bytes are fetched (AdminRepository::proofBytes).
    QString path;
    std::optional<QString> caption;

    /// The proof's "id" must be a number, though it is not kept.
    [[nodiscard]] static AdminProof fromJson(JsonView json);

    friend bool operator==(const AdminProof &, const AdminProof &) = default;
};

/// A member's payment as the admin console reviews it.
struct AdminPayment
{
    qint64 id = 0;
    QString title = QStringLiteral("Payment");
    QString customerName = QStringLiteral("—");
    QString amountLabel;
    QString method;
    /// "pending", "approved" or "rejected".
    QString status = QStringLiteral("pending");
    std::optional<QString> createdAgo;
    std::optional<QString> reference;
    std::optional<QString> adminNote;
    /// The member's e-mail, from the reply's "customer" object.
    std::optional<QString> email;
    /// The number of the order paid, from the reply's "order" object.
    std::optional<QString> orderNumber;
    std::vector<AdminProof> proofs;

    [[nodiscard]] static AdminPayment fromJson(JsonView json);

    /// Only a pending payment is approved or rejected.
    [[nodiscard]] bool isPending() const { return status == QLatin1String("pending"); }

    friend bool operator==(const AdminPayment &, const AdminPayment &) = default;
};
