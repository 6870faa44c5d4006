/*
 * Reads the admin inbox's rows and the automatic reply's settings from JSON, and finds a status
 * tab's count among the pairs of the reply.
 */
#include "models/admin/admin_conversation.h"

#include "core/json.h"

AdminConversation AdminConversation::fromJson(JsonView json)
{
    AdminConversation row;
    row.id = json::requiredId(json);
    row.userName = json::text(json, "user_name", row.userName);
    row.userEmail = json::text(json, "user_email");
    row.unread = json::integer(json, "unread");
    row.online = json::isTrue(json, "online");
    row.lastMessage = json::optionalText(json, "last_message");
    row.lastFromAdmin = json::isTrue(json, "last_from_admin");
    row.updatedAgo = json::optionalText(json, "updated_ago");
    return row;
}

std::optional<qint64> AdminInbox::countOf(const QString &status) const
{
    // The first match wins if a status is listed twice, and an unlisted status gives nothing
    // instead of 0.
    for (const auto &[key, count] : counts) {
        if (key == status) {
            return count;
        }
    }
    return std::nullopt;
}

AutoReplySettings AutoReplySettings::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    AutoReplySettings settings;
    settings.enabled = json::isTrue(obj, "enabled");
    // Without the key the default "10" stays; a sent 30 is kept as the text "30".
    if (json::isPresent(obj, "minutes")) {
        settings.minutes = json::textForm(obj, "minutes");
    }
    settings.message = json::text(obj, "message");
    return settings;
}
