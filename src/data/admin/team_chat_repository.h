#pragma once

// The team's own chat in the admin console, under "/admin/team-chat".

#include "core/providers/provider_container.h"
#include "models/admin/team_chat.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class ApiClient;

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged:
/// an ApiException, or a JsonParseError for a reply of the wrong shape.
class TeamChatRepository
{
public:
    explicit TeamChatRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<TeamChatList> chats();
    /// The private chat with the colleague `userId` (made when there is none); its id.
    QCoro::Task<qint64> startChat(qint64 userId);
    /// A new group of `members`, in the order given; its id.
    QCoro::Task<qint64> createGroup(QString name, QList<qint64> members);

    /// The chat's name and messages; with `after`, only the messages after that id.
    QCoro::Task<TeamConversation> messages(qint64 chatId, std::optional<qint64> after);
    /// Each send, edit and delete gives the message as the server now holds it.
    QCoro::Task<TeamMessage> sendText(qint64 chatId, QString text);
    /// The picture at the local `path`, as the multipart parts "type" and "file".
    QCoro::Task<TeamMessage> sendImage(qint64 chatId, QString path);
    QCoro::Task<TeamMessage> editMessage(qint64 chatId, qint64 messageId, QString text);
    QCoro::Task<TeamMessage> deleteMessage(qint64 chatId, qint64 messageId);
    QCoro::Task<QByteArray> imageBytes(qint64 chatId, qint64 messageId);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<TeamChatRepository> teamChatApiProvider;
/// The admin's chats and the colleagues on offer.
extern const FutureProvider<TeamChatList> teamChatListProvider;
