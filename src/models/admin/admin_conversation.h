#pragma once

#include "core/json_fwd.h"
#include "models/admin/admin_list.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

/// A member's support conversation as a row of the admin inbox.
struct AdminConversation
{
    qint64 id = 0;
    QString userName = QStringLiteral("—");
    QString userEmail;
    /// Messages from the member the team has not read.
    qint64 unread = 0;
    bool online = false;
    std::optional<QString> lastMessage;
    /// The last message is the team's.
    bool lastFromAdmin = false;
    /// As the server words it ("5 min ago").
    std::optional<QString> updatedAgo;

    [[nodiscard]] static AdminConversation fromJson(JsonView json);

    friend bool operator==(const AdminConversation &, const AdminConversation &) = default;
};

/// A page of the inbox, with how many conversations each status tab holds.
struct AdminInbox : AdminList<AdminConversation>
{
    /// Status key and count, in the order of the reply.
    std::vector<std::pair<QString, qint64>> counts;

    /// The count of `status`, when the reply gave one.
    [[nodiscard]] std::optional<qint64> countOf(const QString &status) const;

    friend bool operator==(const AdminInbox &, const AdminInbox &) = default;
};

/// What the server answers for the team when nobody replies to a member in time.
struct AutoReplySettings
{
    /// Only JSON true turns it on.
    bool enabled = false;
    /// How long the server waits for a reply first, in the text form of what it sent ("30",
    /// "30.0", "30"): the form shows it as it came and reads the number when saving.
    QString minutes = QStringLiteral("10");
    /// Sent as written; the server puts the member's name for "{name}".
    QString message;

    /// The settings at the top level of `json`.
    [[nodiscard]] static AutoReplySettings fromJson(JsonView json);

    friend bool operator==(const AutoReplySettings &, const AutoReplySettings &) = default;
};
