#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <optional>

/// The member's access to a product under a plan. Its login details are never part of the
/// record: they are fetched each time they are shown.
struct Subscription
{
    qint64 id = 0;
    QString product = QStringLiteral("—");
    std::optional<QString> plan;
    /// A status word ("active", "expired" ...).
    QString status = QStringLiteral("active");
    /// A date as the server writes it.
    std::optional<QString> expiryDate;
    /// The remaining time as the server writes it ("12 days").
    QString expiresIn;

    [[nodiscard]] static Subscription fromJson(JsonView json);

    friend bool operator==(const Subscription &, const Subscription &) = default;
};
