/*
 * Builds a chat message from one JSON object: the id is required, a message without a type counts
 * as "text", and optional texts that were not sent stay unset.
 */
#include "models/member/chat_message.h"

#include "core/json.h"

ChatMessage ChatMessage::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ChatMessage message;
    message.id = json::requiredId(obj);
    message.fromAdmin = json::isTrue(obj, "from_admin");
    message.body = json::optionalText(obj, "body");
    message.time = json::optionalText(obj, "time");
    message.type = json::text(obj, "type", QStringLiteral("text"));
    message.hasFile = json::isTrue(obj, "has_file");
    message.fileName = json::optionalText(obj, "file_name");
    return message;
}
