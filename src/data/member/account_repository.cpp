/*
 * Sends the member's account changes, each as one request built from the texts given. Where the
 * caller needs an answer, the reply becomes a ServerMessage or a VerificationResend; elsewhere it
 * is dropped, and returning without an exception is the sign of success.
 */
#include "data/member/account_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

const ServiceProvider<AccountRepository> accountRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<AccountRepository>(c.read(apiClientProvider));
});

VerificationResend VerificationResend::fromJson(JsonView reply)
{
    const JsonView body = json::object(reply);
    // Without a text in the reply `message` stays empty; no default is filled in, so the caller
    // has to supply its own wording.
    return { json::isTrue(body, "verified"), ServerMessage::fromJson(body).text };
}

// Bodies are built before the co_await: g++ 12 cannot keep a braced list's array alive across
// the suspension.

QCoro::Task<> AccountRepository::updateProfile(QString name, QString email)
{
    // The named local stays in the coroutine frame until the request has finished.
    const Json body { { "name", name.toStdString() }, { "email", email.toStdString() } };
    co_await m_api.put(QStringLiteral("/profile"), body);
}

QCoro::Task<> AccountRepository::changePassword(
    QString currentPassword, QString password, QString passwordConfirmation)
{
    // The new password and its confirmation are both sent as typed, without being compared here.
    const Json body { { "current_password", currentPassword.toStdString() },
        { "password", password.toStdString() },
        { "password_confirmation", passwordConfirmation.toStdString() } };
    co_await m_api.put(QStringLiteral("/profile/password"), body);
}

QCoro::Task<ServerMessage> AccountRepository::requestDeletion(QString password, QString reason)
{
    const Json body { { "password", password.toStdString() }, { "reason", reason.toStdString() } };
    co_return ServerMessage::fromJson(
        co_await m_api.post(QStringLiteral("/account/deletion-request"), body));
}

QCoro::Task<> AccountRepository::verifyEmail(QString code)
{
    const Json body { { "code", code.toStdString() } };
    co_await m_api.post(QStringLiteral("/email/verify"), body);
}

QCoro::Task<VerificationResend> AccountRepository::resendVerificationCode()
{
    // Posts without a body; the request itself names no address.
    co_return VerificationResend::fromJson(
        co_await m_api.post(QStringLiteral("/email/verification-notification")));
}
