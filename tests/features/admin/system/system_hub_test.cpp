/*
 * Tests the hub of the system area: which tiles it shows, what each one opens, and the badge that
 * counts unresolved error logs. The badge tests feed the hub through a fake server and the filter
 * provider, then wait for the load before they judge the badge, since a hidden one looks the same
 * before and after a reply. The tile tests go through a navigator and check its depth and top
 * screen. Tile order is written down twice, in the label list and in the list of screen classes,
 * and both must follow systemTiles().
 */
#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_system_tiles.h"
#include "features/admin/system/admin_system_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/count_pill.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_card.h"

#include <QTest>
#include <nlohmann/json.hpp>

namespace system_hub_test {

// Builds an error log reply with one row per flag and ids from 1. Starting from Json::array()
// matters for an empty list: it gives "data": [], where a default Json would give null.
Json logs(std::initializer_list<bool> resolved)
{
    Json rows = Json::array();
    qint64 id = 0;
    for (bool done : resolved) {
        rows.push_back({ { "id", ++id }, { "exception", "E" }, { "resolved", done } });
    }
    return Json { { "data", rows } };
}

} // namespace system_hub_test

using namespace system_hub_test;

class SystemHubTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theTilesInOrder()
    {
        QStringList labels;
        for (const SysTile &tile : systemTiles()) {
            labels << tile.label;
            // Checked for each tile, as calling an empty std::function would throw on a click.
            QVERIFY2(tile.open, qPrintable(tile.label));
        }
        QCOMPARE(labels,
            (QStringList { "Error logs", "Subscriptions", "Shared accounts", "AI plans we bought",
                "Payment methods", "Contact messages", "Deleted records", "Activity log",
                "Team & roles", "Database", "Settings", "Email settings", "Alerts (email & SMS)",
                "AI database optimization", "Finance PIN" }));
    }

    // The badge counts the rows of the reply that aren't resolved: false, true, false gives 2. At
    // 0 the pill is hidden, and a failed load is expected to look the same.
    void theBadgeCountsTheUnresolvedLogs_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("badge"); // 0: none shown

        QTest::newRow("three rows, one resolved")
            << "open" << logs({ false, true, false }) << 200 << 2;
        QTest::newRow("none unresolved: no pill, not 0")
            << "all" << logs({ true, true }) << 200 << 0;
        QTest::newRow("an empty list") << "open" << logs({}) << 200 << 0;
        // Starts with an empty list; the test body adds the 120 rows.
        QTest::newRow("no upper limit")
            << "open" << logs(std::initializer_list<bool> {}) << 200 << 120;
        QTest::newRow("a failed load hides it")
            << "open" << Json { { "message", "Down." } } << 500 << 0;
    }

    void theBadgeCountsTheUnresolvedLogs()
    {
        QFETCH(QString, filter);
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(int, badge);
        // These rows have an id but no "resolved" key, so the expected 120 also shows that a row
        // without it counts as unresolved.
        if (badge == 120) {
            for (int i = 0; i < 120; ++i) {
                reply["data"].push_back({ { "id", i + 1 } });
            }
        }
        TestApp app;
        app.container.set(errorLogFilterProvider, filter);
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/error-logs"),
            FakeReply::json(reply, status));
        AdminSystemScreen hub(systemTiles());
        hub.show();
        QCOMPARE(hub.title(), QStringLiteral("System"));
        // Exactly one request is expected, and it must carry the filter that was set before the
        // hub was built.
        QTRY_COMPARE(app.server.requestCount(), 1);
        QCOMPARE(app.server.lastRequest().queryValue(QStringLiteral("status")), filter);
        if (badge > 0) {
            QTRY_VERIFY(hub.errorBadge()->isVisible());
            QCOMPARE(hub.errorBadge()->text(), QString::number(badge));
        } else {
            // Waiting for the load to end gives the check below its meaning, because a badge that
            // hasn't been filled yet would be hidden too.
            QTRY_VERIFY(!app.container.read(errorLogsProvider).isLoading());
            QVERIFY(!hub.errorBadge()->isVisible());
        }
    }

    void theBadgeFollowsTheFilterChosenLast()
    {
        TestApp app;
        // Each filter leads to a different count: "resolved" gives 0, "all" gives 3 of its four
        // rows, and anything else gives 1. The badge text therefore tells which reply is in use.
        // The first check relies on the initial filter being neither of the two named ones.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/error-logs"),
            [](const RecordedRequest &request) {
                const QString status = request.queryValue(QStringLiteral("status"));
                if (status == QLatin1String("resolved")) {
                    return FakeReply::json(logs({ true, true }));
                }
                return FakeReply::json(status == QLatin1String("all")
                        ? logs({ false, true, false, false })
                        : logs({ false }));
            });
        AdminSystemScreen hub(systemTiles());
        hub.show();
        QTRY_COMPARE(hub.errorBadge()->text(), QStringLiteral("1"));
        QVERIFY(hub.errorBadge()->isVisible());
        app.container.set(errorLogFilterProvider, QStringLiteral("resolved"));
        // Makes sure the new filter was really requested before the badge is expected to go.
        QTRY_VERIFY(app.server.receivedQuery(QStringLiteral("status=resolved")));
        QTRY_VERIFY(!hub.errorBadge()->isVisible());
        app.container.set(errorLogFilterProvider, QStringLiteral("all"));
        QTRY_COMPARE(hub.errorBadge()->text(), QStringLiteral("3"));
        QVERIFY(hub.errorBadge()->isVisible());
    }

    void eachTileOpensItsScreen_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("opens"); // the class, or the placeholder's name

        const QStringList opens { "ErrorLogsScreen", "AdminSubscriptionsScreen",
            "AdminAccountsScreen", "AiPlansScreen", "AdminPaymentMethodsScreen",
            "ContactMessagesScreen", "DeletedRecordsScreen", "ActivityLogScreen", "AdminTeamScreen",
            "AdminDatabaseScreen", "AdminSettingsScreen", "AdminMailSettingsScreen",
            "AdminAlertsScreen", "AdminOptimizationScreen", "AdminFinancePinScreen" };
        // Names and tiles are matched by position. For a tile beyond the end of the list, value(i)
        // gives an empty name, so a tile added without its screen fails instead of being skipped.
        const std::vector<SysTile> tiles = systemTiles();
        for (int i = 0; i < int(tiles.size()); ++i) {
            QTest::newRow(qPrintable(tiles[std::size_t(i)].label)) << i << opens.value(i);
        }
    }

    void eachTileOpensItsScreen()
    {
        QFETCH(int, tile);
        QFETCH(QString, opens);
        TestApp app;
        ShownNavigator shown;
        auto *hub = new AdminSystemScreen(systemTiles());
        shown.navigator.open(hub);
        QTRY_VERIFY(hub->tiles().at(std::size_t(tile))->isVisible());
        QuibCard *card = hub->tiles().at(std::size_t(tile));
        // Tiles alternate between mouse and keyboard, so both ways of opening are covered without
        // running each tile twice.
        if (tile % 2 == 0) {
            QTest::mouseClick(card, Qt::LeftButton);
        } else {
            card->setFocus();
            QTest::keyClick(card, Qt::Key_Return);
        }
        // With the hub open the depth is 2, so 3 means the tile opened exactly one screen on top
        // of it.
        QTRY_COMPARE(shown.navigator.depth(), 3);
        QWidget *top = shown.navigator.top();
        const QString opened = opens.endsWith(QLatin1String("Placeholder"))
            ? top->objectName()
            : QString::fromLatin1(top->metaObject()->className());
        QCOMPARE(opened, opens);
        // Going back must uncover the same hub object, not a new one.
        shown.navigator.pop();
        QTRY_COMPARE(shown.navigator.depth(), 2);
        QCOMPARE(shown.navigator.top(), hub);
    }
};

ZELQA_TEST(SystemHubTest);
#include "system_hub_test.moc"
