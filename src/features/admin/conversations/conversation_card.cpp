/*
 * Turns a conversation into what its inbox card shows: the name with an online dot, a preview
 * line, its age and an unread pill. shape() bundles these as functions for the card delegate,
 * drawing on previewOf() and unreadText().
 */
#include "features/admin/conversations/conversation_card.h"

#include "features/kit/notification_bell.h"
#include "theme/theme_colors.h"

namespace conversation_card {

using Badge = admin_person_card::Badge;

QString previewOf(const AdminConversation &conversation)
{
    // Tested before the message is dereferenced; without one, lastFromAdmin is not looked at. A
    // last message "Hello" from the team reads "You: Hello".
    if (!conversation.lastMessage) {
        return conversation.userEmail;
    }
    return conversation.lastFromAdmin ? QStringLiteral("You: ") + *conversation.lastMessage
                                      : *conversation.lastMessage;
}

QString unreadText(qint64 unread)
{
    return NotificationBell::badgeText(unread);
}

AdminCardDelegate<AdminConversation>::Shape shape()
{
    return { .title = &AdminConversation::userName,
        .titleBadge =
            [](const AdminConversation &conversation) {
                // The dot is there in both cases: its colour, not its presence, tells who is
                // online.
                return std::optional(
                    Badge::dot(conversation.online ? ThemeColors::online : ThemeColors::outline));
            },
        .subtitle =
            [](const AdminConversation &conversation) {
                const bool unread = conversation.unread > 0;
                QFont font = CardDelegate::smallFont();
                if (unread) {
                    font.setWeight(QFont::DemiBold);
                }
                return QList<admin_person_card::Line> { { previewOf(conversation),
                    unread ? ThemeColors::onSurface : ThemeColors::secondary, font } };
            },
        .ago = &AdminConversation::updatedAgo,
        .endBadge = [](const AdminConversation &conversation) -> std::optional<Badge> {
            // An empty badge text means no pill, so the bell's formatting also decides when one
            // appears.
            const QString pill = unreadText(conversation.unread);
            if (pill.isEmpty()) {
                return std::nullopt;
            }
            return Badge::count(pill);
        } };
}

} // namespace conversation_card
