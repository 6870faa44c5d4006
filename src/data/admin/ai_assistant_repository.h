#pragma once

// The admin console's assistant under "/admin/ai-assistant": the client only relays the
// admin's messages and shows the server's answers.

#include "core/providers/provider_container.h"
#include "models/admin/ai_assistant.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class ApiClient;

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged.
class AiAssistantRepository
{
public:
    explicit AiAssistantRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<AiAssistantIndex> index();
    /// Sent without a body.
    QCoro::Task<AiNewConversation> start();
    QCoro::Task<AiConversation> conversation(qint64 id);
    /// "question_id" goes only with a quick question.
    QCoro::Task<AiReply> ask(qint64 id, QString message, std::optional<QString> questionId);
    QCoro::Task<> remove(qint64 id);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AiAssistantRepository> aiAssistantApiProvider;
