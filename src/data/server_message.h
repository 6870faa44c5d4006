#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <optional>

/// What the server said about a request it accepted, for the screen to show.
struct ServerMessage
{
    /// The reply's "message"; absent when the reply is not an object or holds no text there.
    std::optional<QString> text;

    /// Never fails: these replies are read only for their words.
    [[nodiscard]] static ServerMessage fromJson(JsonView reply);
};

/// A write reply's words for the screen: its "message", else `fallback`.
[[nodiscard]] QString messageOr(JsonView reply, const QString &fallback = QStringLiteral("Done."));
