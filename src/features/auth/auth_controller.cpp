/*
 * Moves the client between signed out and signed in, and keeps the stored token in step with that
 * state. login() and verifyRegistration() go through signInWith(), which runs the request under
 * runAction(), stores the token and then calls becomeSignedIn(). Sign-outs and a failed restore
 * end in becomeSignedOut(). As the controller can be destroyed during a wait, the coroutines hold
 * a QPointer to it and test that before touching members again. m_session counts the changes so
 * that refreshUser() can tell a late reply from a current one.
 */
#include "features/auth/auth_controller.h"

#include "core/action_runner.h"
#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/log.h"
#include "core/notifications/notification_center.h"
#include "core/providers/session_state.h"
#include "core/storage.h"
#include "core/with_timeout.h"

#include <QPointer>

using namespace std::chrono_literals;

const NotifierProvider<AuthController> authControllerProvider(
    [](ProviderContainer &c) { return std::make_unique<AuthController>(c); });

AuthController::AuthController(ProviderContainer &container)
    : StateNotifier<AuthState>(AuthState {})
    , m_container(container)
{
    // A coroutine that runs on by itself; the constructor does not wait for it, so readers can see
    // the unknown status first.
    restore();
    m_unauthorized = container.listen(unauthorizedSignalProvider, [this] { forceLogout(); });
}

QCoro::Task<> AuthController::restore()
{
    // The controller goes with its container, possibly while a step below still waits.
    const QPointer<AuthController> self(this);
    // Carries the 401 out of the handler, because co_await is not allowed inside a catch block and
    // clearing the token has to wait.
    bool rejected = false;
    try {
        const std::optional<QString> token = co_await m_container.read(tokenStorageProvider).read();
        if (!self) {
            co_return;
        }
        if (!token || token->isEmpty()) {
            zLog() << "restore: no saved token";
            becomeSignedOut(std::nullopt);
            co_return;
        }
        AppUser user = co_await m_container.read(authRepositoryProvider).me();
        // A sign-in completed while me() was waiting has already left the unknown status, and the
        // restored user must not replace it.
        if (self && state().status == AuthStatus::unknown) {
            becomeSignedIn(std::move(user));
        }
        co_return;
    } catch (const ApiException &error) {
        zLog() << "restore: " << error.statusCode().value_or(0) << " " << error.message();
        // An error without a status code does not equal 401, so the token is kept.
        rejected = error.statusCode() == 401;
    } catch (const std::exception &error) {
        // Server unreachable or a malformed reply: the token stays for the next start.
        zLog() << "restore failed: " << error.what();
    } catch (...) {
        zLog() << "restore failed";
    }
    if (!self) {
        co_return;
    }
    if (rejected) {
        co_await m_container.read(tokenStorageProvider).clear();
        if (!self) {
            co_return;
        }
    }
    // Failures other than a 401 also end signed out, but with the token still stored.
    if (state().status == AuthStatus::unknown) {
        becomeSignedOut(std::nullopt);
    }
}

QCoro::Task<bool> AuthController::login(QString email, QString password)
{
    co_return co_await signInWith(m_container.read(authRepositoryProvider).login(email, password));
}

QCoro::Task<bool> AuthController::verifyRegistration(QString code, QString email)
{
    co_return co_await signInWith(
        m_container.read(authRepositoryProvider).verifyRegistration(code, email));
}

// Uses runAction() alone: no token is stored and the status does not change.
QCoro::Task<bool> AuthController::registerAccount(
    QString email, QString name, QString password, QString passwordConfirmation)
{
    co_return co_await runAction(m_container.read(authRepositoryProvider)
                                     .registerAccount(email, name, password, passwordConfirmation));
}

QCoro::Task<bool> AuthController::signInWith(QCoro::Task<SignIn> request)
{
    std::optional<SignIn> signIn;
    // Wraps the request as a task without a result, the form runAction() takes. The reference to
    // signIn stays valid because this coroutine waits for the wrapper to finish.
    auto receive = [](QCoro::Task<SignIn> inner, std::optional<SignIn> &out) -> QCoro::Task<> {
        out.emplace(co_await std::move(inner));
    };
    const QPointer<AuthController> self(this);
    const bool ok = co_await runAction(receive(std::move(request), signIn));
    if (!ok || !self) {
        co_return false;
    }
    try {
        // The token is stored before the state changes, so a failing store reports an error and
        // leaves the user signed out.
        co_await m_container.read(tokenStorageProvider).write(signIn->token);
    } catch (const std::exception &error) {
        zLog() << "storing the sign-in failed: " << error.what();
        if (self) {
            setState(state().copyWith(
                { .error = describeError(std::current_exception()), .busy = false }));
        }
        co_return false;
    }
    if (!self) {
        co_return false;
    }
    becomeSignedIn(std::move(signIn->user));
    co_return true;
}

// Runs one request with the busy flag up and turns its exceptions into the state's error. The
// result is true only if the request succeeded and the controller still exists.
QCoro::Task<bool> AuthController::runAction(QCoro::Task<> action)
{
    setState(state().copyWith({ .busy = true, .clearError = true }));
    m_fieldErrors.clear();
    const QPointer<AuthController> self(this);
    std::optional<QString> failure;
    FieldErrors fieldErrors;
    try {
        co_await std::move(action);
    } catch (const ApiException &error) {
        failure = error.message();
        fieldErrors = error.errors().value_or(FieldErrors());
    } catch (const std::exception &error) {
        // Never stay busy: a reply without a token or user, a failing store...
        zLog() << "sign-in action failed: " << error.what();
        failure = describeError(std::current_exception());
    }
    if (!self) {
        co_return false;
    }
    // Set before the state, so that a listener woken by the new error reads the field errors that
    // belong to it.
    m_fieldErrors = std::move(fieldErrors);
    if (failure) {
        setState(state().copyWith({ .error = failure, .busy = false }));
        co_return false;
    }
    setState(state().copyWith({ .busy = false }));
    co_return true;
}

QCoro::Task<> AuthController::refreshUser()
{
    // If the session is 3 here and a logout makes it 4, the reply no longer matches and is
    // dropped.
    const quint64 session = m_session;
    const QPointer<AuthController> self(this);
    try {
        AppUser user = co_await m_container.read(authRepositoryProvider).me();
        // A reply that arrives after the sign-in ended must not bring it back.
        if (self && session == m_session && state().status == AuthStatus::authenticated) {
            setState(state().copyWith({ .user = std::move(user) }));
        }
    } catch (const ApiException &) {
        // The old user stays.
    }
}

QCoro::Task<> AuthController::logout()
{
    setState(state().copyWith({ .busy = true }));
    // Bumped before the first wait, so a user reload already under way is ignored.
    // becomeSignedOut() bumps it again, which does no harm as values are compared for equality
    // only.
    ++m_session;
    const QPointer<AuthController> self(this);
    co_await stopNotifications();
    if (!self) {
        co_return;
    }
    // Comes before the token is cleared, while the saved sign-in is still there.
    co_await m_container.read(authRepositoryProvider).logout();
    if (!self) {
        co_return;
    }
    co_await m_container.read(tokenStorageProvider).clear();
    if (self) {
        becomeSignedOut(std::nullopt);
    }
}

QCoro::Task<> AuthController::forceLogout()
{
    const QPointer<AuthController> self(this);
    co_await m_container.read(tokenStorageProvider).clear();
    // The status is read after the wait, since it may have changed meanwhile.
    if (!self || state().status != AuthStatus::authenticated) {
        co_return; // a 401 to the sign-in or the restore only deletes the token
    }
    becomeSignedOut(QString::fromLatin1(kExpiredMessage));
    co_await stopNotifications();
}

void AuthController::becomeSignedIn(AppUser user)
{
    ++m_session;
    // Filters and searches of the last session go before any screen of this one reads them.
    // Not at sign-out: the old screens still watch them then, and would reload without a token.
    session_state::resetAll(m_container);
    setState(AuthState { AuthStatus::authenticated, std::move(user), std::nullopt, false });
    // This function is no coroutine, so the sign-in is complete without waiting for notifications
    // to start.
    actions::runInBackground(QStringLiteral("notification start"), [this]() -> QCoro::Task<> {
        co_await m_container.read(notificationCenterProvider).start();
    });
}

void AuthController::becomeSignedOut(std::optional<QString> error)
{
    ++m_session;
    setState(AuthState { AuthStatus::unauthenticated, std::nullopt, std::move(error), false });
}

QCoro::Task<> AuthController::stopNotifications()
{
    try {
        // The time limit and the handler keep a stuck or failing stop from blocking the sign-out.
        co_await withTimeout(m_container.read(notificationCenterProvider).stop(), 5s);
    } catch (const std::exception &error) {
        zLog() << "stopping notifications failed: " << error.what();
    }
}
