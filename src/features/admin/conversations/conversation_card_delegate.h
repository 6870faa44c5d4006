#pragma once

#include "models/admin_conversation.h"
#include "widgets/card_delegate.h"

/// Paints a conversation of the support inbox: the member's name with a presence dot, the last
/// message ("You: " before the team's own) or else the e-mail, and at the end how long ago it
/// moved and a pill with the unread count. Unread conversations read darker.
class ConversationCardDelegate : public RecordCardDelegate<AdminConversation>
{
    Q_OBJECT

public:
    static constexpr int kDot = 8;

    explicit ConversationCardDelegate(QObject *parent = nullptr);

    /// The second line: the last message, or the e-mail without one.
    [[nodiscard]] static QString previewOf(const AdminConversation &conversation);
    /// The pill's text: empty for none, "99+" from 100 up.
    [[nodiscard]] static QString unreadText(qint64 unread);

protected:
    [[nodiscard]] int recordHeight(const AdminConversation &conversation, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content,
                     const AdminConversation &conversation) const override;
};
