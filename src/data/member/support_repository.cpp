/*
 * Posts the contact form and the password reset request as JSON objects, and turns each reply into
 * a ServerMessage for the caller.
 */
#include "data/member/support_repository.h"

#include "core/api_client.h"

#include <nlohmann/json.hpp>

const ServiceProvider<SupportRepository> supportRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<SupportRepository>(c.read(apiClientProvider));
});

QCoro::Task<ServerMessage> SupportRepository::sendContactMessage(ContactMessage message)
{
    const Json body { { "name", message.name.toStdString() },
        { "email", message.email.toStdString() }, { "subject", message.subject.toStdString() },
        { "message", message.message.toStdString() } };
    co_return ServerMessage::fromJson(co_await m_api.post(QStringLiteral("/contact"), body));
}

QCoro::Task<ServerMessage> SupportRepository::requestPasswordReset(QString email)
{
    // Both pairs of braces matter: a list of key and value pairs becomes a JSON object, while a
    // bare { "email", text } would become an array of two texts.
    const Json body { { "email", email.toStdString() } };
    co_return ServerMessage::fromJson(
        co_await m_api.post(QStringLiteral("/forgot-password"), body));
}
