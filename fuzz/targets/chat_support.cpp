#include "../reply_readers.h"
#include "data/member/chat_repository.h"
#include "models/admin/admin_conversation.h"
#include "models/admin/ai_assistant.h"
#include "models/admin/team_chat.h"
#include "models/admin/team_note.h"
#include "models/member/chat_message.h"

// Member support chat, the admins' inbox and auto-reply, the team's chat and notes, and the
// assistant.
void readReply(JsonView reply)
{
    fuzz::readRecords<ChatMessage, AdminConversation, AutoReplySettings, TeamChat, TeamColleague,
        TeamChatList, TeamMessage, TeamConversation, TeamNote, ChatState>(reply);
    fuzz::readRecords<AiQuickQuestion, AiConversationEntry, AiAssistantIndex, AiMessage,
        AiConversation, AiNewConversation, AiReply>(reply);
}
