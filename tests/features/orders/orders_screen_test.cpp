/*
 * Tests the orders list from the text of a row to opening an order. The second line of a row is
 * checked through a static function without a screen, while the other cases let the fake server
 * supply the list and wait for it to appear. A real mouse click on a row then has to push the
 * matching detail page onto the application's navigator.
 */
#include "features/orders/order_detail_screen.h"
#include "features/orders/orders_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/lists/record_list_model.h"
#include "widgets/pages/navigator.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QListView>
#include <QTest>

using Json = nlohmann::ordered_json;

class OrdersScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondLine_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("line");
        // The order of the parts is fixed as plan, number, age, whatever their order in the JSON.
        // The other rows leave parts out and must show no stray separator.
        QTest::newRow("everything")
            << QByteArray(R"({"id": 1, "plan": "Monthly", "order_number": "ORD-1",
                              "created_ago": "2 days ago"})")
            << "Monthly · ORD-1 · 2 days ago";
        QTest::newRow("number alone")
            << QByteArray(R"({"id": 1, "order_number": "ORD-1"})") << "ORD-1";
        QTest::newRow("no plan") << QByteArray(R"({"id": 1, "order_number": "ORD-1",
                                                   "created_ago": "now"})")
                                 << "ORD-1 · now";
    }

    void secondLine()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, line);
        QCOMPARE(OrdersScreen::subtitleOf(Order::fromJson(Json::parse(order.toStdString()))), line);
    }

    void listsOrdersAndOpensOne()
    {
        TestApp app;
        app.server.on("GET", "/orders",
            FakeReply::json({ { "data",
                { { { "id", 41 }, { "title", "Writer Pro" }, { "status", "confirmed" },
                      { "amount_label", "TZS 25,000" }, { "order_number", "ORD-41" } },
                    { { "id", 42 }, { "title", "Scholar Tool" } } } } }));
        // The click below opens this order, whose detail page asks for its own data.
        app.server.on("GET", "/orders/42", FakeReply::json({ { "data", { { "id", 42 } } } }));
        Navigator navigator;
        // Set before the click, because a row opens its page through the application's navigator.
        setAppNavigator(&navigator);
        auto *screen = new OrdersScreen(QStringLiteral("My Orders"));
        navigator.setRoot(screen);
        navigator.resize(720, 640);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        QCOMPARE(screen->title(), QStringLiteral("My Orders"));

        // There is no list until the orders have arrived, so list() is polled until it is not
        // null.
        QTRY_VERIFY(screen->list());
        QListView *list = screen->list();
        // Exercises the model against Qt's rules for item models for as long as it lives and
        // reports a violation as a test failure.
        QAbstractItemModelTester tester(
            list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(
            recordAt<Order>(list->model()->index(0, 0))->amountLabel, QStringLiteral("TZS 25,000"));
        // The second order has no status in the reply and reads as pending.
        QCOMPARE(recordAt<Order>(list->model()->index(1, 0))->status, QStringLiteral("pending"));
        QVERIFY(list->visualRect(list->model()->index(1, 0)).height() > 40);

        const QRect second = list->visualRect(list->model()->index(1, 0));
        // visualRect is in viewport coordinates, so the click is sent to the viewport and not to
        // the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(navigator.depth(), 2);
        auto *detail = qobject_cast<OrderDetailScreen *>(navigator.top());
        QVERIFY(detail);
        // Row 1 must open id 42 and not the first order. The title comes along from the list,
        // since the detail reply for 42 contains only an id.
        QCOMPARE(detail->orderId(), qint64(42));
        QCOMPARE(detail->title(), QStringLiteral("Scholar Tool"));
        setAppNavigator(nullptr);
    }

    void emptyList()
    {
        TestApp app;
        app.server.on("GET", "/orders", FakeReply::json({ { "data", Json::array() } }));
        OrdersScreen screen(QStringLiteral("My Orders"));
        screen.show();
        // An empty list is a successful result: the view reaches its data state and the text is
        // shown inside it.
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        auto *empty = screen.findChild<QLabel *>(QStringLiteral("emptyText"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("You have no orders yet."));
    }
};

ZELQA_TEST(OrdersScreenTest);
#include "orders_screen_test.moc"
