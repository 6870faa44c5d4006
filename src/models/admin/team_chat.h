#pragma once

// The records of the team's own chat in the admin console. A boolean is true only for JSON
// true; "id" must be a number; any other key may be missing or null and takes its default.

#include "core/json_fwd.h"

#include <QString>
#include <optional>
#include <vector>

/// A chat the admin belongs to: with one colleague, or a named group.
struct TeamChat
{
    qint64 id = 0;
    bool isDirect = false;
    QString name;
    std::optional<QString> lastMessage;
    /// As the server words it.
    std::optional<QString> lastAt;
    qint64 unread = 0;

    [[nodiscard]] static TeamChat fromJson(JsonView json);

    friend bool operator==(const TeamChat &, const TeamChat &) = default;
};

/// A colleague to start a chat with or to put in a group.
struct TeamColleague
{
    qint64 id = 0;
    /// Required.
    QString name;

    [[nodiscard]] static TeamColleague fromJson(JsonView json);

    friend bool operator==(const TeamColleague &, const TeamColleague &) = default;
};

/// The admin's chats and the colleagues on offer.
struct TeamChatList
{
    std::vector<TeamChat> chats;
    /// Colleagues without a private chat yet.
    std::vector<TeamColleague> others;
    /// Colleagues who can be put in a group.
    std::vector<TeamColleague> admins;
    /// Shapes the screen only: the server decides who may make a group.
    bool canManageGroups = false;

    [[nodiscard]] static TeamChatList fromJson(JsonView json);

    friend bool operator==(const TeamChatList &, const TeamChatList &) = default;
};

/// A message of a team chat.
struct TeamMessage
{
    qint64 id = 0;
    /// Written by the signed-in admin (shapes the screen only).
    bool mine = false;
    std::optional<QString> sender;
    /// "text" or "image".
    QString type = QStringLiteral("text");
    bool hasFile = false;
    std::optional<QString> fileName;
    std::optional<QString> body;
    /// As the server words it.
    std::optional<QString> time;
    bool edited = false;
    /// May still be edited (shapes the screen only).
    bool editable = false;
    bool deleted = false;

    [[nodiscard]] static TeamMessage fromJson(JsonView json);

    [[nodiscard]] bool isImage() const { return hasFile && type == QLatin1String("image"); }

    friend bool operator==(const TeamMessage &, const TeamMessage &) = default;
};

/// What a fetch of a chat's messages brings.
struct TeamConversation
{
    /// The chat's title, when sent.
    std::optional<QString> name;
    std::vector<TeamMessage> messages;

    [[nodiscard]] static TeamConversation fromJson(JsonView json);
};
