/*
 * Drives the sign-in controller against a fake server and checks its state, the saved token, the
 * requests sent and whether the notification poller runs. The usual path is to create a TestApp,
 * save a token if needed, register replies, and then wait for the status that the start-up restore
 * settles on. Login, registration and logout are run to their end with runTask, while effects that
 * may come later are polled with the QTRY macros. Token and /user reply must be in place before
 * the first wait, since the restore depends on them.
 */
#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/notifications/notification_center.h"
#include "core/storage.h"
#include "features/auth/auth_controller.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Json is nlohmann's ordered_json, so keys stay in the order written here. The comparisons of
// dump() texts below rely on that order.
const Json kUser = { { "id", 3 }, { "name", "Amina" }, { "email", "amina@example.org" } };

AuthController &auth(TestApp &app)
{
    return app.container.read(authControllerProvider);
}

// The QTRY macro runs the event loop while it polls, which lets the restore and its network
// replies make progress. It gives up after five seconds.
void waitForStatus(TestApp &app, AuthStatus status)
{
    QTRY_VERIFY_WITH_TIMEOUT(auth(app).state().status == status, 5000);
}

} // namespace

class AuthControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void restoreWithoutTokenLogsOnceAndSignsOut()
    {
        TestApp app;
        {
            // The capture is in place before the controller is first read, so it sees the restore
            // from the beginning. It ends with the block, and the static lines() is read
            // afterwards.
            LogCapture log;
            waitForStatus(app, AuthStatus::unauthenticated);
        }
        // Comparing the filtered list with a list of one checks the wording and also that the
        // message was logged exactly once.
        QCOMPARE(LogCapture::lines().filter(QStringLiteral("restore")),
            QStringList { QStringLiteral("[Zelqa] restore: no saved token") });
        QVERIFY(!auth(app).state().error);
        QCOMPARE(app.server.requestCount(), 0);
    }

    void restoreWithAcceptedToken()
    {
        TestApp app;
        app.saveToken(QStringLiteral("good"));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(kUser));
        waitForStatus(app, AuthStatus::authenticated);
        QCOMPARE(auth(app).state().user->name, QStringLiteral("Amina"));
        QCOMPARE(app.server.lastRequest().header(QStringLiteral("Authorization")),
            QStringLiteral("Bearer good"));
        QVERIFY(app.container.read(notificationCenterProvider).isRunning());
    }

    void restoreWithRejectedTokenDeletesItSilently()
    {
        TestApp app;
        app.saveToken(QStringLiteral("stale"));
        // A 401 is a definite refusal, so the token has to go. The dropped connection in the next
        // test says nothing about the token, which is therefore kept.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"),
            FakeReply::json({ { "message", "Unauthenticated." } }, 401));
        waitForStatus(app, AuthStatus::unauthenticated);
        // The status may change before the token is deleted from storage, so the deletion is
        // polled rather than checked at once.
        QTRY_VERIFY(app.savedToken().isEmpty());
        QVERIFY(!auth(app).state().error); // no expiry message at start
    }

    void restoreWithServerUnreachableKeepsToken()
    {
        TestApp app;
        app.saveToken(QStringLiteral("keep"));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::dropped());
        waitForStatus(app, AuthStatus::unauthenticated);
        QVERIFY(!auth(app).state().error);
        QCOMPARE(app.savedToken(), QStringLiteral("keep"));
    }

    void wrongPasswordKeepsUserSignedOutWithMessage()
    {
        TestApp app;
        waitForStatus(app, AuthStatus::unauthenticated);
        app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "message", "These credentials do not match." } }, 422));
        // A refused login makes the task return false instead of throwing. The spaces around the
        // password are deliberate: they must reach the server unchanged.
        QVERIFY(!runTask(auth(app).login(QStringLiteral("a@b.c"), QStringLiteral(" pw "))));
        const AuthState &s = auth(app).state();
        QCOMPARE(s.status, AuthStatus::unauthenticated);
        QCOMPARE(*s.error, QStringLiteral("These credentials do not match."));
        QVERIFY(!s.busy);
        const Json sent = app.server.lastRequest().json();
        // Comparing the dumped texts checks the values, that there are no extra keys, and the
        // order of the keys.
        QCOMPARE(sent.dump(),
            Json({ { "email", "a@b.c" }, { "password", " pw " }, { "device_name", "zelqa-app" } })
                .dump());
    }

    void replyWithoutTokenFailsWithoutStayingBusy()
    {
        TestApp app;
        waitForStatus(app, AuthStatus::unauthenticated);
        // The reply is a success with a user but no token. It must be treated as a failed sign-in,
        // and busy has to be cleared on this path too.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "user", kUser } }));
        QVERIFY(!runTask(auth(app).login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        QVERIFY(!auth(app).state().busy);
        QVERIFY(auth(app).state().error);
        QCOMPARE(auth(app).state().status, AuthStatus::unauthenticated);
    }

    void signInStoresTokenAndStartsPolling()
    {
        TestApp app;
        waitForStatus(app, AuthStatus::unauthenticated);
        app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "token", "fresh" }, { "user", kUser } }));
        // The spy is attached after the restore has settled, so it counts only the changes caused
        // by the login.
        QSignalSpy changes(&auth(app), &StateNotifierBase::stateChanged);
        QVERIFY(runTask(auth(app).login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        QCOMPARE(auth(app).state().status, AuthStatus::authenticated);
        QVERIFY(auth(app).state().user);
        QCOMPARE(app.savedToken(), QStringLiteral("fresh"));
        QTRY_VERIFY(app.container.read(notificationCenterProvider).isRunning());
        QVERIFY(changes.count() >= 2); // busy, then signed in
    }

    void overlapping401sSignOutOnceWithTheExpiryMessage()
    {
        TestApp app;
        app.saveToken(QStringLiteral("good"));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(kUser));
        waitForStatus(app, AuthStatus::authenticated);
        // The delay holds back the first 401 so that the second request can go out before the
        // sign-out begins.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders"),
            FakeReply::json({ { "message", "Unauthenticated." } }, 401).after(50ms));
        int signOuts = 0;
        // Watches the status alone and adds 1 whenever it turns to unauthenticated, because the
        // bool converts to 0 or 1.
        auto sub = app.container.select(
            authControllerProvider, [](const AuthState &s) { return s.status; },
            [&](AuthStatus s) { signOuts += s == AuthStatus::unauthenticated; });
        // Both requests are created before either one is awaited; awaiting the first here would
        // leave nothing to overlap.
        auto first = app.api().get(QStringLiteral("/orders"));
        auto second = app.api().get(QStringLiteral("/orders"));
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(std::move(first)));
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(std::move(second)));
        // Both refusals must have been counted before the sign-outs are compared. Two 401s against
        // one sign-out shows that the second changed nothing.
        QTRY_COMPARE(app.unauthorizedCount(), 2);
        waitForStatus(app, AuthStatus::unauthenticated);
        // Unlike a refusal during the restore, a 401 in a running session leaves a message for the
        // user.
        QCOMPARE(*auth(app).state().error, QString::fromLatin1(AuthController::kExpiredMessage));
        QCOMPARE(signOuts, 1);
        QTRY_VERIFY(app.savedToken().isEmpty());
        QTRY_VERIFY(!app.container.read(notificationCenterProvider).isRunning());

        // The next sign-in starts the poller again.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "token", "again" }, { "user", kUser } }));
        QVERIFY(runTask(auth(app).login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        QTRY_VERIFY(app.container.read(notificationCenterProvider).isRunning());
    }

    void signOutWithServerDownStillSignsOut()
    {
        TestApp app({ 1s, 1s });
        app.saveToken(QStringLiteral("good"));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(kUser));
        waitForStatus(app, AuthStatus::authenticated);
        app.server.on(QStringLiteral("POST"), QStringLiteral("/logout"), FakeReply::dropped());
        runTask(auth(app).logout());
        QCOMPARE(auth(app).state().status, AuthStatus::unauthenticated);
        QVERIFY(!auth(app).state().busy);
        QVERIFY(app.savedToken().isEmpty());
        // The logout request still carried the token although storage is empty by now, so the
        // token must be deleted only after the request has been given its header.
        QCOMPARE(app.server.requests(QStringLiteral("POST"), QStringLiteral("/logout"))
                     .first()
                     .header(QStringLiteral("Authorization")),
            QStringLiteral("Bearer good"));
    }

    void registrationThenVerificationSignsIn()
    {
        TestApp app;
        waitForStatus(app, AuthStatus::unauthenticated);
        app.server.on(QStringLiteral("POST"), QStringLiteral("/register"),
            FakeReply::json({ { "message", "Code sent." } }));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/register/verify"),
            FakeReply::json({ { "token", "new" }, { "user", kUser } }));
        // The arguments are email, name, password and confirmation, all of them QString, so the
        // compiler cannot notice a swap. The body compared below shows where each one ends up.
        QVERIFY(runTask(auth(app).registerAccount(QStringLiteral("a@b.c"), QStringLiteral("A"),
            QStringLiteral("pw"), QStringLiteral("pw"))));
        // Registering only gets a code sent. The token arrives with the reply to the verification,
        // so the user stays signed out until then.
        QCOMPARE(auth(app).state().status, AuthStatus::unauthenticated);
        QVERIFY(!auth(app).state().error);
        QCOMPARE(app.server.lastRequest().json().dump(),
            Json({ { "name", "A" }, { "email", "a@b.c" }, { "password", "pw" },
                     { "password_confirmation", "pw" }, { "device_name", "zelqa-app" } })
                .dump());
        QVERIFY(runTask(
            auth(app).verifyRegistration(QStringLiteral("123456"), QStringLiteral("a@b.c"))));
        QCOMPARE(auth(app).state().status, AuthStatus::authenticated);
        QCOMPARE(app.savedToken(), QStringLiteral("new"));
    }

    void aLateUserReloadDoesNotSignBackIn()
    {
        TestApp app;
        app.saveToken(QStringLiteral("good"));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(kUser));
        waitForStatus(app, AuthStatus::authenticated);
        Json renamed = kUser;
        renamed["name"] = "Later";
        // This reply takes the place of the earlier one for the same route. The changed name and
        // the 200 ms delay make it a late answer to the reload below.
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(renamed).after(200ms));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/logout"), FakeReply::empty());
        // The order matters: the reload starts while signed in, the logout finishes during the
        // delay, and only then is the reload run to its end. Its user must not be written into the
        // signed-out state.
        auto reload = auth(app).refreshUser();
        runTask(auth(app).logout());
        runTask(std::move(reload));
        QCOMPARE(auth(app).state().status, AuthStatus::unauthenticated);
        QVERIFY(!auth(app).state().user);
    }
};

ZELQA_TEST(AuthControllerTest);
#include "auth_controller_test.moc"
