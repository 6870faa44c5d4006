#pragma once

#include "core/providers/provider_container.h"
#include "data/server_message.h"

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;

/// A message to the platform's staff, as the contact form sends it.
struct ContactMessage
{
    QString name;
    QString email;
    QString subject;
    QString message;
};

/// Reaching the platform's staff and getting back into an account: requests that need no
/// signed-in member.
class SupportRepository
{
public:
    explicit SupportRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ServerMessage> sendContactMessage(ContactMessage message);
    /// Asks for a link to choose a new password, sent to `email`.
    QCoro::Task<ServerMessage> requestPasswordReset(QString email);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<SupportRepository> supportRepositoryProvider;
