#pragma once

#include "core/api_exception.h"
#include "core/providers/provider_container.h"
#include "data/member/auth_repository.h"

#include <QCoro/QCoroTask>

/// Owns the sign-in state of the whole client: restore at start, sign-in, registration,
/// reloading the user, sign-out, and the forced sign-out when the server rejects the token.
class AuthController : public StateNotifier<AuthState>
{
    Q_OBJECT

public:
    static constexpr auto kExpiredMessage = "Your session has expired. Please sign in again.";

    /// Starts the restore of the saved sign-in at once.
    explicit AuthController(ProviderContainer &container);

    QCoro::Task<bool> login(QString email, QString password);
    /// Asks the server to register and e-mail a code; the status stays unauthenticated.
    QCoro::Task<bool> registerAccount(
        QString email, QString name, QString password, QString passwordConfirmation);
    /// Completes a registration with the e-mailed code and signs in.
    QCoro::Task<bool> verifyRegistration(QString code, QString email);
    QCoro::Task<> refreshUser();
    QCoro::Task<> logout();

    /// The field errors of the reply that made the last login, registration or verification
    /// fail (empty when it had none), for forms that show them under their fields.
    [[nodiscard]] const FieldErrors &lastFieldErrors() const { return m_fieldErrors; }

private:
    QCoro::Task<> restore();
    QCoro::Task<> forceLogout();
    QCoro::Task<bool> signInWith(QCoro::Task<SignIn> request);
    QCoro::Task<bool> runAction(QCoro::Task<> action);
    void becomeSignedIn(AppUser user);
    void becomeSignedOut(std::optional<QString> error);
    QCoro::Task<> stopNotifications();

    ProviderContainer &m_container;
    ProviderSubscription m_unauthorized;
    FieldErrors m_fieldErrors;
    /// Bumped at every sign-in and sign-out, so a late reply of an older session is dropped.
    quint64 m_session = 0;
};

extern const NotifierProvider<AuthController> authControllerProvider;
