/*
 * Relays assistant conversations between the admin console and the server, with the HTTP verb
 * telling apart the calls that share a path.
 */
#include "data/admin/ai_assistant_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace ai_assistant_api {

const QString kBase = QStringLiteral("/admin/ai-assistant");

QString conversationPath(qint64 id)
{
    // Id 12 gives "/admin/ai-assistant/12", used to read, to ask and to delete.
    return kBase + u'/' + QString::number(id);
}

} // namespace ai_assistant_api

QCoro::Task<AiAssistantIndex> AiAssistantRepository::index()
{
    co_return json::dataRecord<AiAssistantIndex>(co_await m_api.get(ai_assistant_api::kBase));
}

// Posts to the path that index reads; the new conversation's record comes from the reply.
QCoro::Task<AiNewConversation> AiAssistantRepository::start()
{
    co_return json::dataRecord<AiNewConversation>(co_await m_api.post(ai_assistant_api::kBase));
}

QCoro::Task<AiConversation> AiAssistantRepository::conversation(qint64 id)
{
    co_return json::dataRecord<AiConversation>(
        co_await m_api.get(ai_assistant_api::conversationPath(id)));
}

QCoro::Task<AiReply> AiAssistantRepository::ask(
    qint64 id, QString message, std::optional<QString> questionId)
{
    Json body = { { "message", message.toStdString() } };
    // Tests presence only: an id that is given but empty still goes out as "".
    if (questionId) {
        body["question_id"] = questionId->toStdString();
    }
    co_return json::dataRecord<AiReply>(
        co_await m_api.post(ai_assistant_api::conversationPath(id), std::move(body)));
}

QCoro::Task<> AiAssistantRepository::remove(qint64 id)
{
    // The reply is dropped, so finishing without an exception is the only sign of success.
    co_await m_api.del(ai_assistant_api::conversationPath(id));
}

const ServiceProvider<AiAssistantRepository> aiAssistantApiProvider([](ProviderContainer &c) {
    return std::make_unique<AiAssistantRepository>(c.read(apiClientProvider));
});
