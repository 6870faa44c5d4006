/*
 * Opens the hub screen against a fake server, checks that its five tiles run from top to bottom in
 * a fixed order, then clicks one tile and waits for the page it leads to. Qt Test pairs the test
 * slot with the slot of the same name ending in _data, so the whole body runs once per row with a
 * fresh app, navigator and hub.
 */
#include "features/admin/system/admin_system_screen.h"
#include "features/profile/action_row.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>
#include <QVBoxLayout>

namespace platform_tiles_test {

class PlatformTilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachTileOpensItsScreenInTheHubsOrder_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("label");

        QTest::newRow("mail") << "emailSettings" << "adminMailSettings" << "Email settings";
        QTest::newRow("alerts") << "alerts" << "adminAlerts" << "Alerts (email & SMS)";
        QTest::newRow("optimisation") << "optimization" << "adminOptimization"
                                      << "AI database optimization";
        QTest::newRow("pin") << "financePin" << "adminFinancePin" << "Finance PIN";
    }

    void eachTileOpensItsScreenInTheHubsOrder()
    {
        QFETCH(QString, tile);
        QFETCH(QString, page);
        QFETCH(QString, label);

        TestApp app;
        // One prefix handler answers GETs under /admin/ with an empty data object, whichever page
        // the row opens.
        app.server.onPrefix(QStringLiteral("GET"), QStringLiteral("/admin/"),
                            [](const RecordedRequest &) {
                                return FakeReply::json({{"data", Json::object()}});
                            });
        ShownNavigator shown;
        auto *hub = new AdminSystemScreen;
        shown.navigator.open(hub);
        // The hub's order: team, then mail, alerts, optimisation and the PIN.
        const QList<ActionRow *> rows{hub->teamTile(), hub->mailTile(), hub->alertsTile(),
                                      hub->optimizationTile(), hub->financePinTile()};
        // Each tile is compared with the one before it, hence the start at 1. Positions are mapped
        // to the hub because a widget's own y() is relative to its direct parent.
        for (qsizetype i = 1; i < rows.size(); ++i) {
            QVERIFY(rows[i - 1]->mapTo(hub, QPoint()).y() < rows[i]->mapTo(hub, QPoint()).y());
        }
        // The "tile" column holds object names, so a renamed widget fails here.
        auto *row = hub->findChild<ActionRow *>(tile);
        QVERIFY(row);
        QCOMPARE(row->text(), label);
        QTest::mouseClick(row, Qt::LeftButton);
        QTRY_COMPARE(shown.navigator.top()->objectName(), page);
    }
};

ZELQA_TEST(PlatformTilesTest);

} // namespace platform_tiles_test
#include "platform_tiles_test.moc"
