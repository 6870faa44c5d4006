/*
 * Maps the chat's actions to requests under one base path and reads each JSON reply from its
 * "data" record. Starting a chat or creating a group yields an id, which the message calls then
 * take to build their path through messagesPath. Text and pictures go to the same endpoint and
 * differ in their "type" and in how the body is encoded. Picture contents come back as raw bytes
 * with no JSON step.
 */
#include "data/admin/team_chat_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace team_chat_api {

// Chat 5 alone gives "/admin/team-chat/5/messages"; with message 9 and u"/file" it gives
// "/admin/team-chat/5/messages/9/file". Without a message id, rest is ignored.
QString messagesPath(
    qint64 chatId, std::optional<qint64> messageId = std::nullopt, QStringView rest = {})
{
    QString path = QStringLiteral("/admin/team-chat/") + QString::number(chatId)
        + QStringLiteral("/messages");
    if (messageId) {
        path += u'/' + QString::number(*messageId) + rest.toString();
    }
    return path;
}

// Both calls that open a chat need only its id, so the rest of the record is not read.
qint64 chatIdOf(JsonView reply)
{
    return json::requiredId(json::dataObject(reply));
}

} // namespace team_chat_api

QCoro::Task<TeamChatList> TeamChatRepository::chats()
{
    // The awaited reply is a temporary that lives until the end of this full expression, so it is
    // still there while dataRecord reads it.
    co_return json::dataRecord<TeamChatList>(
        co_await m_api.get(QStringLiteral("/admin/team-chat")));
}

QCoro::Task<qint64> TeamChatRepository::startChat(qint64 userId)
{
    co_return team_chat_api::chatIdOf(
        co_await m_api.post(QStringLiteral("/admin/team-chat/start/") + QString::number(userId)));
}

QCoro::Task<qint64> TeamChatRepository::createGroup(QString name, QList<qint64> members)
{
    // The array is created up front so that a group without members sends [] and not a missing
    // key. Ids are then added as given, duplicates included.
    Json body = { { "name", name.toStdString() }, { "members", Json::array() } };
    for (const qint64 member : members) {
        body["members"].push_back(member);
    }
    co_return team_chat_api::chatIdOf(
        co_await m_api.post(QStringLiteral("/admin/team-chat/groups"), std::move(body)));
}

QCoro::Task<TeamConversation> TeamChatRepository::messages(
    qint64 chatId, std::optional<qint64> after)
{
    ApiClient::Query query;
    // Tests whether an id was given, not its value: an after of 0 is still sent.
    if (after) {
        query.append({ QStringLiteral("after"), *after });
    }
    co_return json::dataRecord<TeamConversation>(
        co_await m_api.get(team_chat_api::messagesPath(chatId), std::move(query)));
}

QCoro::Task<TeamMessage> TeamChatRepository::sendText(qint64 chatId, QString text)
{
    Json body = { { "type", "text" }, { "body", text.toStdString() } };
    co_return json::dataRecord<TeamMessage>(
        co_await m_api.post(team_chat_api::messagesPath(chatId), std::move(body)));
}

QCoro::Task<TeamMessage> TeamChatRepository::sendImage(qint64 chatId, QString path)
{
    // The form takes the place of the JSON body, with "type" as a plain field beside the file, so
    // the server can tell it from a text message.
    MultipartForm form;
    form.addField(QStringLiteral("type"), QStringLiteral("image"))
        .addFile(QStringLiteral("file"), path);
    co_return json::dataRecord<TeamMessage>(
        co_await m_api.post(team_chat_api::messagesPath(chatId), std::move(form)));
}

QCoro::Task<TeamMessage> TeamChatRepository::editMessage(
    qint64 chatId, qint64 messageId, QString text)
{
    // Only the new text goes out; the message's type is not sent again.
    Json body = { { "body", text.toStdString() } };
    co_return json::dataRecord<TeamMessage>(
        co_await m_api.put(team_chat_api::messagesPath(chatId, messageId), std::move(body)));
}

QCoro::Task<TeamMessage> TeamChatRepository::deleteMessage(qint64 chatId, qint64 messageId)
{
    co_return json::dataRecord<TeamMessage>(
        co_await m_api.del(team_chat_api::messagesPath(chatId, messageId)));
}

QCoro::Task<QByteArray> TeamChatRepository::imageBytes(qint64 chatId, qint64 messageId)
{
    co_return co_await m_api.getBytes(team_chat_api::messagesPath(chatId, messageId, u"/file"));
}

const ServiceProvider<TeamChatRepository> teamChatApiProvider([](ProviderContainer &c) {
    return std::make_unique<TeamChatRepository>(c.read(apiClientProvider));
});

const FutureProvider<TeamChatList> teamChatListProvider(
    [](Ref ref) { return ref.read(teamChatApiProvider).chats(); });
