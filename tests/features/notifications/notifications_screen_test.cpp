/*
 * Tests the notifications screen inside a real navigator: row order and layout, the icon for each
 * type, what a tap does, marking all as read, and the empty and error states. Shown registers the
 * list reply, makes its navigator the application's and opens the screen as the root page. The
 * tests then click rows or the button and judge the outcome by the navigator's depth and the
 * number of recorded requests. The list view exists only after loading, so tests wait for it
 * before they click a row.
 */
#include "data/member/notifications_repository.h"
#include "features/notifications/notification_row_delegate.h"
#include "features/notifications/notifications_screen.h"
#include "features/orders/order_detail_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/lists/record_list_model.h"
#include "widgets/pages/navigator.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// The three rows cover the three outcomes of a tap: unread with an order (41), read with an order
// (42), and read without an order. The last message is long enough to wrap at the window's width.
const Json kList = {
    { "data",
        {
            { { "id", 7 }, { "type", "order" }, { "message", "Your order was confirmed." },
                { "read", false }, { "created_ago", "2 minutes ago" }, { "order_id", 41 } },
            { { "id", 8 }, { "type", "payment" }, { "message", "Payment reviewed." },
                { "read", true }, { "order_id", 42 } },
            { { "id", 9 }, { "type", "chat" },
                { "message",
                    "A support agent answered your question about the invoice for "
                    "your research tools subscription, which renews next month and "
                    "now includes two more seats for your team. The new seats are "
                    "billed from the first of the month, and the agent attached a "
                    "corrected invoice that lists them separately; open the chat to "
                    "read the whole answer and to ask anything else about it." },
                { "read", true } },
        } },
    { "meta", { { "unread", 1 } } },
};

/// The notifications screen as the first page of the application's navigator.
struct Shown
{
    // The reply has to be registered before the screen is created, because the screen loads the
    // list by itself.
    explicit Shown(TestApp &app, const Json &list = kList)
    {
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/notifications"), FakeReply::json(list));
        setAppNavigator(&navigator);
        screen = new NotificationsScreen;
        navigator.setRoot(screen);
        navigator.resize(720, 640);
        navigator.show();
        // Kept in a member so that a test can verify it. The wait also lets the window be laid
        // out, which the row rectangles used by click depend on.
        ok = QTest::qWaitForWindowExposed(&navigator);
    }
    // Runs before the navigator member is destroyed, so the application is not left with a pointer
    // to a dead navigator.
    ~Shown() { setAppNavigator(nullptr); }

    [[nodiscard]] QListView *list() const { return screen->list(); }
    // The row must exist: an invalid index gives an empty rectangle, and the click would miss the
    // row meant.
    void click(int row) const
    {
        QListView *view = list();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    Navigator navigator;
    NotificationsScreen *screen = nullptr;
    bool ok = false;
};

// Counts the requests recorded so far, with the first load of the list among them. The cast lets
// QCOMPARE match the result against int literals.
int count(TestApp &app, const char *method, const char *path)
{
    return int(app.server.requests(QLatin1String(method), QLatin1String(path)).size());
}

} // namespace

class NotificationsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsRowsInTheServersOrder()
    {
        TestApp app;
        Shown shown(app);
        QVERIFY(shown.ok);
        QTRY_VERIFY(shown.list());
        QAbstractItemModel *model = shown.list()->model();
        // Checks the model against Qt's rules for item models and reports a breach as a test
        // failure. It lives to the end of the test, so it also watches the model during the
        // refresh below.
        QAbstractItemModelTester tester(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 3);
        // Returns a copy of the record, so the values don't depend on the model keeping it.
        const auto at
            = [model](int row) { return *recordAt<AppNotification>(model->index(row, 0)); };
        QCOMPARE(at(0).id, QStringLiteral("7"));
        QCOMPARE(at(0).createdAgo.value_or(QString()), QStringLiteral("2 minutes ago"));
        QVERIFY(!at(1).createdAgo);
        QCOMPARE(at(2).type, QStringLiteral("chat"));

        // The long message wraps, so its row is taller than a one-line one.
        const auto height
            = [&](int row) { return shown.list()->visualRect(model->index(row, 0)).height(); };
        // Neither of these rows has an age, so the message alone makes the difference. The margin
        // of 20 pixels rules out a match by small differences, and the wait allows for a layout
        // that settles late.
        QTRY_VERIFY(height(2) > height(1) + 20);
        QCOMPARE(shown.screen->title(), QStringLiteral("Notifications"));

        shown.screen->view().refresh();
        QTRY_COMPARE(count(app, "GET", "/notifications"), 2);
    }

    void iconForType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("icon");
        // This type holds both "order" and "payment", and the order icon wins, so the order in
        // which the words are tested matters.
        QTest::newRow("order first") << "order_payment"
                                     << "receipt_long_outlined";
        QTest::newRow("payment") << "payment_reviewed"
                                 << "payments_outlined";
        QTest::newRow("subscription") << "subscription"
                                      << "autorenew";
        // Matching ignores case; "ChatMessage" gets the chat icon just as "new_message" does.
        QTest::newRow("any case") << "ChatMessage"
                                  << "chat_bubble_outline";
        QTest::newRow("message") << "new_message"
                                 << "chat_bubble_outline";
        // Payment is matched before error, so a failed payment keeps the payment icon. The error
        // icon is left for types with no earlier match, such as "sync_error" in the next row.
        QTest::newRow("error") << "PAYMENT_ERROR"
                               << "payments_outlined";
        QTest::newRow("error alone") << "sync_error"
                                     << "error_outline";
        QTest::newRow("anything else") << "notification"
                                       << "notifications_none";
        QTest::newRow("empty") << ""
                               << "notifications_none";
    }

    void iconForType()
    {
        QFETCH(QString, type);
        QFETCH(QString, icon);
        QCOMPARE(NotificationRowDelegate::iconFor(type), icon);
    }

    void openingAnUnreadOrderMarksItReadReloadsThenOpensTheOrder()
    {
        TestApp app;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/notifications/7/read"),
            FakeReply::json({ { "message", "ok" } }));
        Shown shown(app);
        QTRY_VERIFY(shown.list());

        shown.click(0);
        QTRY_COMPARE(shown.navigator.depth(), 2);
        auto *order = qobject_cast<OrderDetailScreen *>(shown.navigator.top());
        QVERIFY(order);
        QCOMPARE(order->orderId(), qint64(41));
        QCOMPARE(order->title(), QStringLiteral("Order"));
        // The order opens as soon as the reload starts; its request may still be on the way.
        QTRY_COMPARE(count(app, "GET", "/notifications"), 2);
        QList<RecordedRequest> requests = app.server.requests();
        // Leaves only the notification requests, so whatever the order page asks for does not
        // disturb the count or the indexes below.
        requests.removeIf([](const RecordedRequest &r) { return !r.path.startsWith(u"/notif"); });
        QCOMPARE(requests.size(), 3); // list, mark read, list again
        // The mark-read request must come before the second list request; a reload sent first
        // could bring the row back as unread.
        QCOMPARE(requests[1].path, QStringLiteral("/notifications/7/read"));
        QCOMPARE(requests[2].path, QStringLiteral("/notifications"));

        // A read one with an order opens it without a request; without an order nothing happens.
        shown.navigator.pop();
        // The reload may still be replacing the body, so the list is waited for again.
        QTRY_VERIFY(shown.list());
        shown.click(1);
        // No wait here: without a request to finish first, the order opens during the click.
        QCOMPARE(shown.navigator.depth(), 2);
        QCOMPARE(qobject_cast<OrderDetailScreen *>(shown.navigator.top())->orderId(), qint64(42));
        shown.navigator.pop();
        shown.click(2);
        QCOMPARE(shown.navigator.depth(), 1);
        // One mark-read and two list loads, the same 3 as before the last two taps, so neither of
        // them sent such a request.
        QCOMPARE(
            count(app, "POST", "/notifications/7/read") + count(app, "GET", "/notifications"), 3);
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/notifications/8/read"))
                .size(),
            0);
    }

    void aFailedMarkReadEndsTheTapSilently()
    {
        TestApp app;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/notifications/7/read"),
            FakeReply::json({ { "message", "Server Error" } }, 500));
        Shown shown(app);
        QTRY_VERIFY(shown.list());
        shown.click(0);
        QTRY_COMPARE(count(app, "POST", "/notifications/7/read"), 1);
        // QTRY macros can wait for something to happen but not for its absence. The fixed pause
        // gives a wrongly opened page or a reload time to show up before the checks below.
        QTest::qWait(200);
        QCOMPARE(shown.navigator.depth(), 1);
        // The one load is the first; a failed mark-read doesn't reload the list.
        QCOMPARE(count(app, "GET", "/notifications"), 1);
    }

    void markAllRead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("listLoads");
        // listLoads includes the first load, so 2 means one reload and 1 means none.
        QTest::newRow("success reloads") << 200 << 2;
        QTest::newRow("failure keeps the list") << 500 << 1;
    }

    void markAllRead()
    {
        QFETCH(int, status);
        QFETCH(int, listLoads);
        TestApp app;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/notifications/read-all"),
            FakeReply::json({ { "message", "done" } }, status));
        // With no rows the body is a text label instead of a list view, which the cast below
        // checks.
        Shown shown(app, { { "data", Json::array() }, { "meta", { { "unread", 0 } } } });
        QTRY_VERIFY(shown.screen->view().body());
        auto *empty = qobject_cast<QLabel *>(shown.screen->view().body());
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("You're all caught up."));

        // Sent even with nothing listed.
        QTest::mouseClick(shown.screen->markAllReadButton(), Qt::LeftButton);
        // The button is disabled as soon as the click returns, which blocks a second press while
        // the request runs. Its being enabled again, also after a 500, marks the end of the
        // request.
        QVERIFY(!shown.screen->markAllReadButton()->isEnabled());
        QTRY_VERIFY(shown.screen->markAllReadButton()->isEnabled());
        QCOMPARE(count(app, "POST", "/notifications/read-all"), 1);
        QTRY_COMPARE(count(app, "GET", "/notifications"), listLoads);
    }

    void aFailedListShowsTheErrorWithRetry()
    {
        TestApp app;
        // The nested braces make data an object, {"id": 1}, and not a list. The reply carries no
        // error status, so the error state comes from reading the list.
        Shown shown(app, { { "data", { { "id", 1 } } } });
        QTRY_COMPARE(shown.screen->view().shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(shown.screen->findChild<QWidget *>(QStringLiteral("retry")));
    }
};

ZELQA_TEST(NotificationsScreenTest);
#include "notifications_screen_test.moc"
