#pragma once

#include "core/providers/provider_container.h"
#include "models/member/user.h"

#include <QCoro/QCoroTask>
#include <optional>

class ApiClient;

enum class AuthStatus { unknown, authenticated, unauthenticated };

/// Where the sign-in stands; immutable, changed through copyWith().
struct AuthState
{
    AuthStatus status = AuthStatus::unknown;
    std::optional<AppUser> user;
    std::optional<QString> error;
    bool busy = false;

    struct Changes
    {
        std::optional<AuthStatus> status;
        std::optional<AppUser> user;
        std::optional<QString> error;
        std::optional<bool> busy;
        bool clearUser = false; // wins over `user`
        bool clearError = false; // wins over `error`
    };
    [[nodiscard]] AuthState copyWith(const Changes &changes) const;

    friend bool operator==(const AuthState &, const AuthState &) = default;
};

/// A token and the user it belongs to, from a sign-in or a completed registration.
struct SignIn
{
    QString token;
    AppUser user;
};

/// The sign-in endpoints. Only the session controller calls them.
class AuthRepository
{
public:
    static constexpr auto kDeviceName = "zelqa-app";

    explicit AuthRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<AppUser> me();
    QCoro::Task<SignIn> login(QString email, QString password);
    QCoro::Task<> registerAccount(
        QString email, QString name, QString password, QString passwordConfirmation);
    QCoro::Task<SignIn> verifyRegistration(QString code, QString email);
    /// Never fails on the server's account: an ApiException is dropped.
    QCoro::Task<> logout();

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AuthRepository> authRepositoryProvider;
