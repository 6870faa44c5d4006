#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <optional>

/// One message of a member's support conversation (read by the member's chat and by the
/// admin console's support inbox).
struct ChatMessage
{
    /// Also the key of the message's file.
    qint64 id = 0;
    /// Written by support staff.
    bool fromAdmin = false;
    /// The text, or the caption of a file.
    std::optional<QString> body;
    /// As the server formats it for display; never parsed.
    std::optional<QString> time;
    /// "text", or the kind of the attached file ("image", "video", "audio", other words).
    QString type = QStringLiteral("text");
    bool hasFile = false;
    std::optional<QString> fileName;

    [[nodiscard]] static ChatMessage fromJson(JsonView json);

    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;
};
