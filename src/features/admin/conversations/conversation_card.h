#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/admin_conversation.h"

/// A conversation of the support inbox: the member's name with a presence dot, the last
/// message ("You: " before the team's own) or else the e-mail, how long ago it moved, and at
/// the end a pill with the unread count. Unread conversations read darker.
namespace conversation_card {

/// The second line: the last message, or the e-mail without one.
[[nodiscard]] QString previewOf(const AdminConversation &conversation);
/// The pill's text: empty for none, "99+" from 100 up.
[[nodiscard]] QString unreadText(qint64 unread);

[[nodiscard]] AdminCardDelegate<AdminConversation>::Shape shape();

} // namespace conversation_card
