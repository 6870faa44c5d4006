#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <optional>

/// One entry of the signed-in user's notification list, as the server keeps it.
struct AppNotification
{
    /// The text form of the server's id (the number 17 reads "17").
    QString id;
    /// A free word such as "order" or "payment".
    QString type = QStringLiteral("notification");
    QString message;
    bool read = false;
    /// A relative time written by the server ("5 minutes ago").
    std::optional<QString> createdAgo;
    std::optional<qint64> orderId;

    /// An element without an id fails: it could be neither marked read nor told apart.
    [[nodiscard]] static AppNotification fromJson(JsonView json);

    friend bool operator==(const AppNotification &, const AppNotification &) = default;
};
