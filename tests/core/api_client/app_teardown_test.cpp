#include "core/action_runner.h"
#include "core/api_client.h"
#include "features/auth/auth_controller.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

/// The application's container goes (the window closes, the process ends) while requests are
/// still on their way: whatever awaited them ends, and nothing touches what went.
class AppTeardownTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anActionWaitingForARequestEndsAndClearsBusy()
    {
        auto app = std::make_unique<TestApp>();
        app->server.on(QStringLiteral("GET"), QStringLiteral("/slow"),
            FakeReply::json(Json::object()).after(30s));
        ApiClient *api = &app->api();
        QWidget owner;
        bool busy = false;
        QString failure;
        actions::Options options;
        options.setBusy = [&busy](bool now) { busy = now; };
        options.onError
            = [&failure](const QString &message, const ApiException *) { failure = message; };
        actions::run(
            &owner, [api]() -> QCoro::Task<> { co_await api->get(QStringLiteral("/slow")); },
            options);
        QVERIFY(busy);
        QTRY_COMPARE(app->server.requestCount(), 1);

        app.reset();
        QTRY_VERIFY(!busy);
        QVERIFY(!failure.isEmpty());
    }

    void theRestoreUnderWayEndsWithoutTouchingTheGoneController()
    {
        auto app = std::make_unique<TestApp>();
        app->saveToken(QStringLiteral("t0k3n"));
        app->server.on(QStringLiteral("GET"), QStringLiteral("/user"),
            FakeReply::json({ { "id", 3 }, { "name", "Amina" } }).after(30s));
        QPointer<AuthController> auth = &app->container.read(authControllerProvider);
        QTRY_COMPARE(app->server.requestCount(), 1);

        LogCapture log;
        app.reset();
        QVERIFY(!auth);
        // The restore goes on from its failed request, logs it and stops there.
        QTRY_VERIFY(!LogCapture::lines().filter(QStringLiteral("[Zelqa] restore: ")).isEmpty());
    }
};

ZELQA_TEST(AppTeardownTest);
#include "app_teardown_test.moc"
