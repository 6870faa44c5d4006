/*
 * Checks how the admin filter providers behave in a container: a changed filter reloads the orders
 * from page 1, an unwatched report period falls back to its default, and a login resets filters
 * set before it. The tests set providers directly and then look at the requests a fake server
 * received or at the values read back. Reloading and disposal may come through the event loop, so
 * those checks wait with the QTRY macros.
 */
#include "data/admin/admin_repository.h"
#include "features/auth/auth_controller.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>

class AdminProvidersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyOrderFilterReloadsTheFirstPage()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders"),
            FakeReply::json({ { "data", Json::array() } }));
        // The subscription keeps the orders provider alive and brings the first request; it must
        // last to the end of the test for filter changes to cause reloads.
        ProviderSubscription watch = app.container.listen(adminOrdersProvider, [] {});
        QTRY_COMPARE(app.server.requestCount(), 1);
        app.container.set(adminOrderFilterProvider, std::optional(QStringLiteral("paid")));
        QTRY_COMPARE(app.server.requestCount(), 2);
        // Two filters change in a row, so the check looks for a request with all the filters
        // together and does not count requests.
        app.container.set(adminOrderTypeProvider, std::optional(QStringLiteral("renewal")));
        app.container.set(adminOrderSearchProvider, QStringLiteral("ORD"));
        QTRY_VERIFY(
            app.server.receivedQuery(QStringLiteral("status=paid&type=renewal&search=ORD&page=1")));
    }

    void reportPeriodStartsAgainOnceNothingWatchesIt()
    {
        ProviderContainer container;
        {
            ProviderSubscription watch = container.listen(adminReportsMonthsProvider, [] {});
            container.set(adminReportsMonthsProvider, qint64(12));
            QCOMPARE(container.read(adminReportsMonthsProvider), 12);
        }
        // Disposal is checked before the read below, since reading would create the provider
        // again. The 12 set above is then gone and the default of 6 is back.
        QTRY_VERIFY(!container.contains(adminReportsMonthsProvider.key()));
        QCOMPARE(container.read(adminReportsMonthsProvider), 6);
    }

    void aNewSignInFindsNoFiltersOfTheLastOne()
    {
        TestApp app;
        const Json admin
            = { { "id", 1 }, { "name", "Juma" }, { "email", "a@b.c" }, { "is_admin", true } };
        app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "token", "t" }, { "user", admin } }));
        auto &auth = app.container.read(authControllerProvider);
        // Waits for the start-up state to settle, so that it cannot mix with the login below.
        QTRY_VERIFY(auth.state().status == AuthStatus::unauthenticated);

        app.container.set(adminUsersSearchProvider, QStringLiteral("amina"));
        // This filter starts as "pending", so setting it to no value is a real change that the
        // login has to undo.
        app.container.set(adminPaymentFilterProvider, std::optional<QString>());
        app.container.set(adminOrderKindProvider, std::optional(QStringLiteral("vpn")));
        QVERIFY(runTask(auth.login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        QCOMPARE(app.container.read(adminUsersSearchProvider), QString());
        QCOMPARE(app.container.read(adminPaymentFilterProvider),
            std::optional(QStringLiteral("pending")));
        QCOMPARE(app.container.read(adminOrderKindProvider), std::optional<QString>());
    }
};

ZELQA_TEST(AdminProvidersTest);
#include "admin_providers_test.moc"
