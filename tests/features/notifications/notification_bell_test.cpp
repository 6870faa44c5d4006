/*
 * Checks the bell's badge text, its unread count across reloads and failures, and the page it
 * opens. serve sets the reply for the notification list, and invalidating notificationsProvider
 * then makes a living bell load it again.
 */
#include "data/member/notifications_repository.h"
#include "features/kit/notification_bell.h"
#include "features/notifications/notifications_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/pages/navigator.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// The five rows are unread whatever `unread` says, so a bell that counted rows would show 5 where
// a test expects 3. Calling it again replaces the reply for later requests.
void serve(TestApp &app, int unread, int status = 200)
{
    Json rows = Json::array();
    for (int i = 0; i < 5; ++i) {
        rows.push_back({ { "id", i }, { "message", "m" }, { "read", false } });
    }
    app.server.on(QStringLiteral("GET"), QStringLiteral("/notifications"),
        FakeReply::json({ { "data", rows }, { "meta", { { "unread", unread } } } }, status));
}

} // namespace

class NotificationBellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badgeText_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << "";
        QTest::newRow("one") << qint64(1) << "1";
        QTest::newRow("99") << qint64(99) << "99";
        // 99 is the last count shown in full; from 100 on the text stays "99+".
        QTest::newRow("100") << qint64(100) << "99+";
        QTest::newRow("250") << qint64(250) << "99+";
    }

    void badgeText()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(NotificationBell::badgeText(count), text);
    }

    void countIsTheServersAndSurvivesReloads()
    {
        TestApp app;
        serve(app, 3); // five unread rows, but the server counts three
        NotificationBell bell;
        QCOMPARE(bell.count(), 0); // not loaded yet
        QTRY_COMPARE(bell.count(), 3);
        QCOMPARE(app.server.requestCount(), 1);
        QCOMPARE(bell.accessibleName(), QStringLiteral("Notifications, 3 unread"));

        serve(app, 5);
        app.container.invalidate(notificationsProvider);
        // Read before the event loop runs again, so the new reply can't have arrived yet.
        QCOMPARE(bell.count(), 3); // the previous count while reloading
        QTRY_COMPARE(bell.count(), 5);

        serve(app, 5, 500);
        app.container.invalidate(notificationsProvider);
        // A failed reload drops the count to 0 instead of keeping the earlier 5, and the
        // accessible name loses its unread part.
        QTRY_COMPARE(bell.count(), 0);
        QCOMPARE(bell.accessibleName(), QStringLiteral("Notifications"));
    }

    void pressingOpensTheNotificationsPage()
    {
        TestApp app;
        serve(app, 0);
        Navigator navigator;
        setAppNavigator(&navigator);
        auto *bell = new NotificationBell;
        navigator.setRoot(bell);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        QCOMPARE(bell->toolTip(), QStringLiteral("Notifications"));
        QTest::mouseClick(bell, Qt::LeftButton);
        // Checked without waiting: the page opens during the click, not after a reply.
        QCOMPARE(navigator.depth(), 2);
        QVERIFY(qobject_cast<NotificationsScreen *>(navigator.top()));
        setAppNavigator(nullptr);
    }
};

ZELQA_TEST(NotificationBellTest);
#include "notification_bell_test.moc"
