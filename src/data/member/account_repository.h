#pragma once

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "data/server_message.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class ApiClient;

/// The answer to a request for a new e-mail verification code.
struct VerificationResend
{
    /// The address had been verified meanwhile, so no code was sent.
    bool verified = false;
    std::optional<QString> message;

    /// The reply must be an object.
    [[nodiscard]] static VerificationResend fromJson(JsonView reply);
};

/// The signed-in member's own account: profile, password, deletion, e-mail verification.
/// Texts go as the screens hand them over (trimmed there where the form wants it).
class AccountRepository
{
public:
    explicit AccountRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<> updateProfile(QString name, QString email);
    QCoro::Task<> changePassword(
        QString currentPassword, QString password, QString passwordConfirmation);
    /// Both keys always go, even empty: the server judges the password.
    QCoro::Task<ServerMessage> requestDeletion(QString password, QString reason);
    QCoro::Task<> verifyEmail(QString code);
    QCoro::Task<VerificationResend> resendVerificationCode();

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AccountRepository> accountRepositoryProvider;
