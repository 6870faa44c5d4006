/*
 * Loads and sends chat messages through the injected ApiClient. Each call is a coroutine that
 * awaits one request under "/chat" and then parses the reply. Loading reads its fields straight
 * from the reply object, while both ways of sending unwrap one record with json::dataRecord.
 * Nothing is kept between calls, so a sent message appears in an earlier ChatState only if the
 * caller adds it or loads again.
 */
#include "data/member/chat_repository.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

const ServiceProvider<ChatRepository> chatRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<ChatRepository>(c.read(apiClientProvider));
});

namespace {
const QString kChatPath = QStringLiteral("/chat");
}

ChatState ChatState::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    // A reply without the list is not an empty conversation.
    if (!json::isPresent(obj, "messages")) {
        throw JsonParseError("messages", "missing");
    }
    ChatState state;
    state.messages = json::listOf<ChatMessage>(obj, "messages");
    state.supportOnline = json::isTrue(obj, "support_online");
    return state;
}

QCoro::Task<ChatState> ChatRepository::load()
{
    const JsonDocument reply = co_await m_api.get(kChatPath);
    co_return ChatState::fromJson(reply);
}

QCoro::Task<ChatMessage> ChatRepository::send(QString body)
{
    Json request = Json::object();
    request["body"] = body.toStdString();
    const JsonDocument reply = co_await m_api.post(kChatPath, std::move(request));
    co_return json::dataRecord<ChatMessage>(reply);
}

QCoro::Task<ChatMessage> ChatRepository::sendFile(
    QString path, QString type, QString body, MultipartForm::Progress progress)
{
    MultipartForm form;
    form.addField(QStringLiteral("type"), type);
    // An empty caption leaves the field out altogether, so the server gets no "body" rather than
    // an empty one.
    if (!body.isEmpty()) {
        form.addField(QStringLiteral("body"), body);
    }
    form.addFile(QStringLiteral("file"), path);
    // Must come before the form is moved into the request; the default empty callback is not
    // registered.
    if (progress) {
        form.onProgress(std::move(progress));
    }
    const JsonDocument reply = co_await m_api.post(kChatPath, std::move(form));
    co_return json::dataRecord<ChatMessage>(reply);
}

QCoro::Task<QByteArray> ChatRepository::file(qint64 messageId)
{
    co_return co_await m_api.getBytes(kChatPath + QStringLiteral("/messages/")
        + QString::number(messageId) + QStringLiteral("/file"));
}
