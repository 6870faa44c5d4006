/*
 * Performs the sign-in requests and defines how the sign-in state changes. Registration takes two
 * steps: registerAccount() submits the data, then verifyRegistration() exchanges the code for a
 * token and user, the same result login() gives. The repository stores neither, so keeping the
 * token is up to the caller.
 */
#include "data/member/auth_repository.h"

#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

const ServiceProvider<AuthRepository> authRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<AuthRepository>(c.read(apiClientProvider));
});

namespace {

SignIn signInFrom(JsonView reply)
{
    const JsonView obj = json::object(reply);
    // Token and user are both read from the one reply, so a caller never gets a token without its
    // user.
    return { json::requiredText(obj, "token"), json::record<AppUser>(obj, "user") };
}

} // namespace

AuthState AuthState::copyWith(const Changes &changes) const
{
    AuthState next = *this;
    if (changes.status) {
        next.status = *changes.status;
    }
    // An empty optional in `changes` means "keep", so removing the user needs this separate flag;
    // the error below works the same way.
    if (changes.clearUser) {
        next.user.reset();
    } else if (changes.user) {
        next.user = changes.user;
    }
    if (changes.clearError) {
        next.error.reset();
    } else if (changes.error) {
        next.error = changes.error;
    }
    // Tests whether a value was given, not the value itself, so busy = false is applied too.
    if (changes.busy) {
        next.busy = *changes.busy;
    }
    return next;
}

QCoro::Task<AppUser> AuthRepository::me()
{
    // Here the reply itself is the user, while signInFrom() looks under the "user" key.
    co_return AppUser::fromJson(co_await m_api.get(QStringLiteral("/user")));
}

QCoro::Task<SignIn> AuthRepository::login(QString email, QString password)
{
    Json body = { { "email", email.toStdString() }, { "password", password.toStdString() },
        { "device_name", kDeviceName } };
    co_return signInFrom(co_await m_api.post(QStringLiteral("/login"), std::move(body)));
}

QCoro::Task<> AuthRepository::registerAccount(
    QString email, QString name, QString password, QString passwordConfirmation)
{
    Json body = { { "name", name.toStdString() }, { "email", email.toStdString() },
        { "password", password.toStdString() },
        { "password_confirmation", passwordConfirmation.toStdString() },
        { "device_name", kDeviceName } };
    // The reply is dropped: no one is signed in until verifyRegistration() succeeds with the same
    // e-mail.
    co_await m_api.post(QStringLiteral("/register"), std::move(body));
}

QCoro::Task<SignIn> AuthRepository::verifyRegistration(QString code, QString email)
{
    Json body = { { "email", email.toStdString() }, { "code", code.toStdString() },
        { "device_name", kDeviceName } };
    co_return signInFrom(co_await m_api.post(QStringLiteral("/register/verify"), std::move(body)));
}

QCoro::Task<> AuthRepository::logout()
{
    // Only an ApiException is swallowed; other exceptions still reach the caller.
    try {
        co_await m_api.post(QStringLiteral("/logout"));
    } catch (const ApiException &) {
        // Signing out always completes locally.
    }
}
