/*
 * Turns the assistant's JSON replies into plain records, one fromJson per record. The index and
 * the opened conversation first resolve their argument to an object, then hand each list to
 * json::listOf, which builds the items through the item type's own reader. Nothing is kept between
 * calls.
 */
#include "models/admin/ai_assistant.h"

#include "core/json.h"

AiQuickQuestion AiQuickQuestion::fromJson(JsonView json)
{
    return { .id = json::requiredText(json, "id"), .label = json::requiredText(json, "label") };
}

AiConversationEntry AiConversationEntry::fromJson(JsonView json)
{
    AiConversationEntry entry;
    entry.id = json::requiredId(json);
    // The member's own default is passed as the fallback, so an entry without a title stays "Chat"
    // and the word is written once, in the header. The conversation readers below do the same.
    entry.title = json::text(json, "title", entry.title);
    entry.updatedAgo = json::optionalText(json, "updated_ago");
    return entry;
}

AiAssistantIndex AiAssistantIndex::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    return { .quickQuestions = json::listOf<AiQuickQuestion>(obj, "quick_questions"),
        .conversations = json::listOf<AiConversationEntry>(obj, "conversations") };
}

AiMessage AiMessage::fromJson(JsonView json)
{
    return { .role = json::requiredText(json, "role"), .content = json::text(json, "content") };
}

AiConversation AiConversation::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    AiConversation conversation;
    conversation.title = json::text(obj, "title", conversation.title);
    conversation.messages = json::listOf<AiMessage>(obj, "messages");
    return conversation;
}

AiNewConversation AiNewConversation::fromJson(JsonView json)
{
    AiNewConversation started;
    started.id = json::requiredId(json);
    started.title = json::text(json, "title", started.title);
    return started;
}

AiReply AiReply::fromJson(JsonView json)
{
    return { .content = json::text(json, "content"),
        .conversationTitle = json::optionalText(json, "conversation_title") };
}
