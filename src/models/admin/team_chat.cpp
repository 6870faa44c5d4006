/*
 * Reads the team chat's replies: the list of chats with the colleagues on offer, and the messages
 * of one chat. The two reply types check that they have an object, then build their lists from it
 * through the element types' fromJson().
 */
#include "models/admin/team_chat.h"

#include "core/json.h"

TeamChat TeamChat::fromJson(JsonView json)
{
    TeamChat chat;
    chat.id = json::requiredId(json);
    chat.isDirect = json::isTrue(json, "is_direct");
    chat.name = json::text(json, "name");
    chat.lastMessage = json::optionalText(json, "last_message");
    chat.lastAt = json::optionalText(json, "last_at");
    chat.unread = json::integer(json, "unread");
    return chat;
}

TeamColleague TeamColleague::fromJson(JsonView json)
{
    // The name is required here, while a chat's name may be missing: a single nameless colleague
    // fails the whole list.
    return { .id = json::requiredId(json), .name = json::requiredText(json, "name") };
}

TeamChatList TeamChatList::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    return { .chats = json::listOf<TeamChat>(obj, "chats"),
        .others = json::listOf<TeamColleague>(obj, "others"),
        .admins = json::listOf<TeamColleague>(obj, "admins"),
        .canManageGroups = json::isTrue(obj, "can_manage_groups") };
}

TeamMessage TeamMessage::fromJson(JsonView json)
{
    // Starts from the defaults in the struct, so the fallback for the type is written in one place
    // only.
    TeamMessage message;
    message.id = json::requiredId(json);
    message.mine = json::isTrue(json, "mine");
    message.sender = json::optionalText(json, "sender");
    // Passes the field's current value, "text", as the fallback. A message of type "image" still
    // needs has_file to be true before isImage() accepts it.
    message.type = json::text(json, "type", message.type);
    message.hasFile = json::isTrue(json, "has_file");
    message.fileName = json::optionalText(json, "file_name");
    message.body = json::optionalText(json, "body");
    message.time = json::optionalText(json, "time");
    message.edited = json::isTrue(json, "edited");
    message.editable = json::isTrue(json, "editable");
    message.deleted = json::isTrue(json, "deleted");
    return message;
}

TeamConversation TeamConversation::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    return { .name = json::optionalText(obj, "name"),
        .messages = json::listOf<TeamMessage>(obj, "messages") };
}
