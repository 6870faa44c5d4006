/*
 * A missing or non-text "message" gives way to the caller's fallback, while an empty text counts
 * as present and is kept.
 */
#include "data/server_message.h"

ServerMessage ServerMessage::fromJson(JsonView reply)
{
    const std::optional<JsonView> message = reply.find("message");
    if (!message || !message->isText()) {
        return {};
    }
    return { QString::fromUtf8(message->text()) };
}

QString messageOr(JsonView reply, const QString &fallback)
{
    return ServerMessage::fromJson(reply).text.value_or(fallback);
}
