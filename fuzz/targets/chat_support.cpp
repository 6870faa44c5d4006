#include "../reply_readers.h"
#include "data/chat_repository.h"
#include "models/admin_conversation.h"
#include "models/ai_assistant.h"
#include "models/chat_message.h"
#include "models/team_chat.h"
#include "models/team_note.h"

// Member support chat, the admins' inbox and auto-reply, the team's chat and notes, and the
// assistant.
void readReply(JsonView reply)
{
    fuzz::readRecords<ChatMessage, AdminConversation, AutoReplySettings, TeamChat, TeamColleague,
        TeamChatList, TeamMessage, TeamConversation, TeamNote, ChatState>(reply);
    fuzz::readRecords<AiQuickQuestion, AiConversationEntry, AiAssistantIndex, AiMessage,
        AiConversation, AiNewConversation, AiReply>(reply);
}
