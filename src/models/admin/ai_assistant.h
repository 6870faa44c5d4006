#pragma once

// The records of the admin console's assistant, which runs on the server. Every reply carries
// its payload under "data"; the keys marked required must be there with the right type.

#include "core/json_fwd.h"

#include <QString>
#include <optional>
#include <vector>

/// A ready-made question the server offers.
struct AiQuickQuestion
{
    /// Required; sent back as "question_id".
    QString id;
    /// Required; sent as the message.
    QString label;

    [[nodiscard]] static AiQuickQuestion fromJson(JsonView json);

    friend bool operator==(const AiQuickQuestion &, const AiQuickQuestion &) = default;
};

/// A stored conversation, as the history lists it.
struct AiConversationEntry
{
    qint64 id = 0;
    QString title = QStringLiteral("Chat");
    std::optional<QString> updatedAgo;

    [[nodiscard]] static AiConversationEntry fromJson(JsonView json);

    friend bool operator==(const AiConversationEntry &, const AiConversationEntry &) = default;
};

/// The quick questions and the admin's conversations, newest first as the server sorts them.
struct AiAssistantIndex
{
    std::vector<AiQuickQuestion> quickQuestions;
    std::vector<AiConversationEntry> conversations;

    [[nodiscard]] static AiAssistantIndex fromJson(JsonView json);
};

/// One message of a conversation.
struct AiMessage
{
    /// "user" for the admin's messages, "assistant" for the replies (others kept as sent).
    QString role;
    QString content;

    [[nodiscard]] static AiMessage fromJson(JsonView json);
    [[nodiscard]] bool isUser() const { return role == QLatin1String("user"); }

    friend bool operator==(const AiMessage &, const AiMessage &) = default;
};

/// A conversation opened.
struct AiConversation
{
    QString title = QStringLiteral("AI Assistant");
    std::vector<AiMessage> messages;

    [[nodiscard]] static AiConversation fromJson(JsonView json);
};

/// A conversation just started.
struct AiNewConversation
{
    qint64 id = 0;
    QString title = QStringLiteral("New chat");

    [[nodiscard]] static AiNewConversation fromJson(JsonView json);
};

/// The assistant's answer to a message.
struct AiReply
{
    QString content;
    /// A new title the server gave the conversation.
    std::optional<QString> conversationTitle;

    [[nodiscard]] static AiReply fromJson(JsonView json);
};
