#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <optional>

/// One payment the member made or reported, manual or through a gateway.
struct Payment
{
    qint64 id = 0;
    QString title = QStringLiteral("Payment");
    /// The server's formatted amount.
    QString amountLabel;
    QString method;
    QString status = QStringLiteral("pending");
    /// A relative time written by the server ("2 days ago").
    std::optional<QString> createdAgo;

    [[nodiscard]] static Payment fromJson(JsonView json);

    friend bool operator==(const Payment &, const Payment &) = default;
};

/// A way to pay the platform outside the app (an account to transfer to), reported afterwards
/// with a proof for staff review.
struct PaymentMethod
{
    /// Sent as the method; identifies the choice.
    QString code;
    QString name;
    std::optional<QString> description;
    std::optional<QString> accountNumber;
    std::optional<QString> instructions;
    std::optional<QString> qrImageUrl;

    [[nodiscard]] static PaymentMethod fromJson(JsonView json);

    friend bool operator==(const PaymentMethod &, const PaymentMethod &) = default;
};
