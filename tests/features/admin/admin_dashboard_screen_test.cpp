/*
 * Runs the admin overview screen against a fake server and checks what reaches its widgets. A
 * table-driven case sends one dashboard reply per row, waits until the view shows data, then
 * compares the stat tiles and the latest orders, which rows() flattens to strings. A second case
 * answers with a failure first and a good reply afterwards, and reloads through the view. In both,
 * the route is given its reply before the screen is created, so the first load already finds it.
 */
#include "features/admin/dashboard/admin_dashboard_screen.h"
#include "features/kit/notification_bell.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/quib/quib_card.h"
#include "widgets/stat_grid.h"

#include <QLabel>
#include <QTest>

namespace admin_dashboard_screen_test {

/// Each latest order as "title|subtitle|amount", "-" for a part that is not shown.
QStringList rows(const AdminDashboardScreen &screen)
{
    QStringList shown;
    for (auto *row : screen.findChildren<QWidget *>(QStringLiteral("latestOrder"))) {
        QStringList parts;
        for (const char *name : { "title", "subtitle", "amount" }) {
            auto *label = row->findChild<QLabel *>(QLatin1String(name));
            // A missing label gives "-", while a label that itself shows a dash gives "—", so the
            // expected strings can tell a part left out from a part shown as blank.
            parts << (label ? label->text() : QStringLiteral("-"));
        }
        shown << parts.join(u'|');
    }
    return shown;
}

} // namespace admin_dashboard_screen_test

using namespace admin_dashboard_screen_test;

class AdminDashboardScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsFiguresAndLatestOrders_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QStringList>("latest"); // empty: no section at all

        // The second figure has no value, yet the rows that use these stats expect two tiles: a
        // missing value must not drop its tile.
        const Json stats
            = { { { "label", "Members" }, { "value", 12 } }, { { "label", "Revenue" } } };
        QTest::newRow("empty") << Json::object() << 0 << QStringList();
        QTest::newRow("no latest orders")
            << Json { { "stats", stats }, { "recent", Json::array() } } << 2 << QStringList();
        // The second order has a null title, shown as "—", no subtitle, so no label, and the
        // number 18000, shown as plain text. The third turns the number 42 into a title and leaves
        // out both the null subtitle and the absent amount.
        QTest::newRow("latest orders as sent")
            << Json { { "stats", stats },
                   { "recent",
                       { { { "title", "Image Studio" }, { "subtitle", "Amina · ORD-1" },
                             { "amount", "TZS 18,000" } },
                           { { "title", nullptr }, { "amount", 18000 } },
                           { { "title", 42 }, { "subtitle", nullptr } } } } }
            << 2 << QStringList { "Image Studio|Amina · ORD-1|TZS 18,000", "—|-|18000", "42|-|-" };
    }

    void showsFiguresAndLatestOrders()
    {
        QFETCH(Json, reply);
        QFETCH(int, tiles);
        QFETCH(QStringList, latest);

        TestApp app;
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/admin/dashboard"), FakeReply::json(reply));
        AdminDashboardScreen screen;
        screen.resize(900, 700);
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen.title(), QStringLiteral("Admin overview"));
        QVERIFY(screen.findChild<NotificationBell *>());
        // Even the empty reply has to produce a grid, one without tiles, because its size is read
        // here.
        QCOMPARE(screen.findChild<StatGrid *>()->tiles().size(), tiles);
        QCOMPARE(rows(screen), latest);
        // The section must exist exactly when there are orders; a reply without "recent" and one
        // with an empty list both count as none.
        QCOMPARE(
            bool(screen.findChild<QuibCard *>(QStringLiteral("latestOrders"))), !latest.isEmpty());
    }

    void failedLoadOffersRetry()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/dashboard"),
            FakeReply::json({ { "message", "Server Error" } }, 500));
        AdminDashboardScreen screen;
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::error);
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/dashboard"),
            FakeReply::json({ { "stats", { { { "label", "Members" }, { "value", 3 } } } } }));
        screen.view().refresh();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        // One request comes from opening the screen and one from refresh(), so a higher count
        // would mean that the failed load was repeated unasked.
        QCOMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/dashboard")).size(),
            2);
    }
};

ZELQA_TEST(AdminDashboardScreenTest);
#include "admin_dashboard_screen_test.moc"
