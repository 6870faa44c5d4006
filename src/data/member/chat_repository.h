#pragma once

#include "core/api_client.h"
#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/member/chat_message.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

/// What one load of the conversation yields.
struct ChatState
{
    /// In the server's order.
    std::vector<ChatMessage> messages;
    bool supportOnline = false;

    /// The reply object itself (no envelope); "messages" must be a list of messages.
    [[nodiscard]] static ChatState fromJson(JsonView json);
};

/// The member's one support conversation.
class ChatRepository
{
public:
    explicit ChatRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ChatState> load();
    /// Ends with the stored message.
    QCoro::Task<ChatMessage> send(QString body);
    /// Sends the file at `path` as a message of kind `type` ("image", "video", "audio") with
    /// `body` as its caption when not empty; `progress` follows the upload.
    QCoro::Task<ChatMessage> sendFile(
        QString path, QString type, QString body, MultipartForm::Progress progress = {});
    /// The raw bytes of the file attached to message `messageId`.
    QCoro::Task<QByteArray> file(qint64 messageId);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<ChatRepository> chatRepositoryProvider;
