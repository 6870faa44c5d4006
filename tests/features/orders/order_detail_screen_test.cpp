/*
 * Drives the order detail screen through its widgets, with a fake server answering its requests
 * and a fake browser catching the addresses it opens. A case describes an order as JSON, lets
 * Shown serve it as order 7 and push the screen, waits until the data is displayed, then finds
 * widgets by object name and clicks them. Results are read from traces: recorded requests per
 * path, caught addresses, visible notices and the depth of the page stack. The TestApp must exist
 * before Shown, which registers its reply there, and replies for later clicks may be added once
 * the screen is up.
 */
#include "data/member/orders_repository.h"
#include "features/orders/order_detail_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using Json = nlohmann::ordered_json;

namespace {

/// Catches what would go to the browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher()
    {
        // The file and javascript schemes are claimed too, so that an address the screen should
        // have held back shows up in urls instead of going to the system.
        for (const char *scheme : { "http", "https", "file", "javascript" }) {
            // Qt calls the handler by its name as text, so renaming the slot open or changing its
            // QUrl parameter would break this at run time, not at build time.
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
        }
    }
    ~UrlCatcher() override
    {
        // Handlers are registered for the whole process, so they are given back here and later
        // tests start with the default handling.
        for (const char *scheme : { "http", "https", "file", "javascript" }) {
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        }
    }
    // Addresses in the order they were opened; an empty list means that nothing reached the
    // browser through the four schemes.
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

/// The order's detail pushed above a first page of the application's navigator.
struct Shown
{
    // Takes the order by value because the id is written into it. Cases can therefore leave the id
    // out, and an order such as {"can_cancel": true} is enough.
    Shown(TestApp &app, Json order)
    {
        order["id"] = 7;
        // Registered before the screen exists, so the reply is ready whenever the screen asks for
        // its order.
        app.server.on("GET", "/orders/7", FakeReply::json({ { "data", order } }));
        setAppNavigator(&navigator);
        // The empty root page gives the detail something to close back to: depth is 2 with the
        // detail open and 1 after it has closed.
        navigator.setRoot(new QWidget);
        screen = new OrderDetailScreen(7, QStringLiteral("Order"));
        navigator.open(screen);
        navigator.resize(720, 1000);
        navigator.show();
        // Kept in a flag because a failing QVERIFY only returns from the function it stands in.
        // Inside a constructor the test would carry on, so the cases check ok themselves.
        ok = QTest::qWaitForWindowExposed(&navigator);
    }
    // The body runs before the members are destroyed, so the application stops pointing at the
    // navigator while it is still alive.
    ~Shown() { setAppNavigator(nullptr); }

    // False while the view shows something other than data, and also once the screen has been
    // deleted, so it can be polled with QTRY_VERIFY.
    [[nodiscard]] bool loaded() const
    {
        return screen && screen->view().shown() == AsyncValueViewBase::Shown::data;
    }
    // Searches the children at all depths and returns null when there is no match or the screen is
    // gone. Hidden widgets are found too, so a null result means that the widget does not exist,
    // not merely that it is out of sight.
    template <typename T> [[nodiscard]] T *find(const char *name) const
    {
        return screen ? screen->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // Returns "-" for a missing label, which keeps it apart from a label that exists with empty
    // text. The delivery rows use the same mark for "no such label".
    [[nodiscard]] QString text(const char *name) const
    {
        auto *label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("-");
    }
    // Looks through the whole navigator instead of the screen, because a notice can be expected
    // while the screen that caused it is closing. Visibility is checked as well, so a hidden label
    // with the same text does not count.
    [[nodiscard]] bool noticeShown(const QString &text) const
    {
        const auto labels = navigator.findChildren<QLabel *>();
        return std::any_of(labels.begin(), labels.end(),
            [&](QLabel *label) { return label->text() == text && label->isVisible(); });
    }

    Navigator navigator;
    // Turns null by itself when the screen is deleted, which lets find and loaded be called after
    // the page has closed.
    QPointer<OrderDetailScreen> screen;
    bool ok = false;
};

int count(TestApp &app, const char *method, const char *path)
{
    // The cast to int matters to the callers: QCOMPARE needs both sides to have the same type, and
    // they compare with plain int literals.
    return int(app.server.requests(QLatin1String(method), QLatin1String(path)).size());
}

} // namespace

// Qt Test runs a slot once per row of its matching _data slot. A case that needs a server builds
// its own TestApp, so request counts start at zero.
class OrderDetailScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void actionsFollowTheState_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("pay"); // empty: no pay button
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<bool>("rejection");
        QTest::addColumn<bool>("instructions");
        QTest::addColumn<bool>("cancel");

        // No payments at all gives "Pay now", and the instructions appear because the order is
        // pending and carries text for them.
        QTest::newRow("pending, never paid")
            << QByteArray(R"({"status": "pending", "payment_instructions": "Pay to 555"})")
            << "Pay now" << false << false << true << false;
        // One payment still pending takes the pay button away, so the member is not asked to pay
        // twice.
        QTest::newRow("payment under review")
            << QByteArray(R"({"status": "pending", "payments": [{"id": 1, "status": "pending"}]})")
            << "" << false << false << false << false;
        // A payment exists but none is pending, so the button returns with the wording "Pay
        // again".
        QTest::newRow("only settled payments")
            << QByteArray(R"({"status": "pending", "payments": [{"id": 1, "status": "rejected"}]})")
            << "Pay again" << false << false << false << false;
        // Has the same instructions as the first row; only the status differs, and that swaps the
        // banner for the receipt button.
        QTest::newRow("confirmed hides instructions")
            << QByteArray(R"({"status": "confirmed", "payment_instructions": "Pay to 555"})") << ""
            << true << false << false << false;
        QTest::newRow("rejected without reason")
            << QByteArray(R"({"status": "rejected"})") << "" << false << false << false << false;
        // Differs from the row above only by the reason: the banner depends on having a text to
        // show, not on the rejected status alone.
        QTest::newRow("rejected with reason")
            << QByteArray(R"({"status": "rejected", "rejection_reason": "Wrong reference"})") << ""
            << false << true << false << false;
        // The can_cancel flag decides on its own. A confirmed order with the flag set has both the
        // receipt and the cancel button.
        QTest::newRow("cancellable whatever the status")
            << QByteArray(R"({"status": "confirmed", "can_cancel": true})") << "" << true << false
            << false << true;
        // A status the screen does not know must not be taken for pending or confirmed, so no
        // action is offered.
        QTest::newRow("unknown status word")
            << QByteArray(R"({"status": "processing", "can_cancel": false})") << "" << false
            << false << false << false;
    }

    void actionsFollowTheState()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, pay);
        QFETCH(bool, receipt);
        QFETCH(bool, rejection);
        QFETCH(bool, instructions);
        QFETCH(bool, cancel);

        TestApp app;
        Shown shown(app, Json::parse(order.toStdString()));
        QVERIFY(shown.ok);
        QTRY_VERIFY(shown.loaded());

        auto *payButton = shown.find<QuibButton>("payOrder");
        // A missing button is turned into an empty string, so one comparison covers both whether
        // the button exists and how it is worded.
        QCOMPARE(payButton ? payButton->text() : QString(), pay);
        QCOMPARE(bool(shown.find<QuibButton>("downloadReceipt")), receipt);
        QCOMPARE(bool(shown.find<QWidget>("rejectionBanner")), rejection);
        QCOMPARE(bool(shown.find<QWidget>("instructionsBanner")), instructions);
        QCOMPARE(bool(shown.find<QPushButton>("cancelOrder")), cancel);
        // The note belongs to the cancel button: the two appear and disappear together.
        QCOMPARE(bool(shown.find<QLabel>("cancelNote")), cancel);
        QCOMPARE(shown.text("orderNumber"), QString()); // always shown, also when empty
        QCOMPARE(shown.screen->title(), QStringLiteral("Order"));
    }

    void deliveryByStateAndType_data()
    {
        QTest::addColumn<QByteArray>("delivery");
        QTest::addColumn<QString>("text"); // "-": none
        QTest::addColumn<QString>("key"); // "-": no key shown
        QTest::addColumn<QString>("download"); // empty: no download button

        // No state is given, and an absent state is read as waiting. The type then picks the
        // sentence: a tool promises a key only, software a key and a download.
        QTest::newRow("tool waiting") << QByteArray(R"({"type": "tool"})")
                                      << "Once your payment is approved, your product key "
                                         "appears here."
                                      << "-"
                                      << "";
        QTest::newRow("software waiting") << QByteArray(R"({"type": "software"})")
                                          << "Once your payment is approved, your product key "
                                             "and download open here for a short time."
                                          << "-"
                                          << "";
        // The key is in the reply but must stay hidden once the window has closed, hence "-" in
        // the key column.
        QTest::newRow("expired") << QByteArray(R"({"state": "expired", "key": "K-1"})")
                                 << "The download window has closed. Contact support to re-open it."
                                 << "-"
                                 << "";
        // An empty key counts as no key: productKey is absent and the noKey label is expected in
        // its place.
        QTest::newRow("open, key not released")
            << QByteArray(R"({"state": "ready", "key": ""})") << "-"
            << "-"
            << "";
        // Without a file name the button falls back to the general word "file". The \/ in the JSON
        // is an escaped slash and is read as a plain one.
        QTest::newRow("open, download without a file name") << QByteArray(
            R"({"state": "ready", "key": "K-1", "download_url": "https:\/\/f.test/a"})")
                                                            << "-"
                                                            << "K-1"
                                                            << "Download file";
        QTest::newRow("open, named file")
            << QByteArray(R"({"state": "ready", "file_name": "setup.exe",
                              "download_url": "https:\/\/f.test/a"})")
            << "-"
            << "-"
            << "Download setup.exe";
    }

    void deliveryByStateAndType()
    {
        QFETCH(QByteArray, delivery);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, download);

        TestApp app;
        Shown shown(app,
            { { "status", "confirmed" }, { "delivery", Json::parse(delivery.toStdString()) } });
        QVERIFY(shown.ok);
        QTRY_VERIFY(shown.loaded());
        QCOMPARE(shown.text("deliveryText"), text);
        QCOMPARE(shown.text("productKey"), key);
        // Whether the delivery is open follows from the row itself: "-" in the text column means
        // no waiting or expired sentence. For "open, named file" both columns are "-", so noKey
        // must exist; for "expired" there is a sentence, so noKey must be absent.
        const bool open = text == QLatin1String("-");
        QCOMPARE(bool(shown.find<QLabel>("noKey")), open && key == QLatin1String("-"));
        auto *button = shown.find<QuibButton>("downloadFile");
        QCOMPARE(button ? button->text() : QString(), download);
        QVERIFY(!shown.find<QLabel>("deliveryExpiry")); // none of these has an expiry
    }

    void openUntil_data()
    {
        QTest::addColumn<QDateTime>("expiry");
        QTest::addColumn<QString>("text");
        // A fixed day, also passed as today by the test, keeps the rows independent of the real
        // clock.
        const QDate today(2026, 3, 4);
        // An expiry on the same day shows the time alone, so 15:45 becomes "3:45 PM". The next row
        // is one day later and gets "5 Mar" in front of the time.
        QTest::newRow("today") << QDateTime(today, QTime(15, 45))
                               << "Open until 3:45 PM. Download now.";
        QTest::newRow("a later day") << QDateTime(today.addDays(1), QTime(9, 5))
                                     << "Open until 5 Mar 9:05 AM. Download now.";
    }

    void openUntil()
    {
        QFETCH(QDateTime, expiry);
        QFETCH(QString, text);
        QCOMPARE(OrderDetailScreen::openUntilText(expiry, QDate(2026, 3, 4)), text);
    }

    void openDeliveryCopiesAndDownloads()
    {
        TestApp app;
        UrlCatcher browser;
        // One hour ahead keeps the window open during the test. Close to midnight the expiry falls
        // on the next day and the text gains a date, so only its beginning is compared below.
        const QString expiry = QDateTime::currentDateTime().addSecs(3600).toString(Qt::ISODate);
        Shown shown(app,
            { { "status", "confirmed" },
                { "delivery",
                    { { "state", "ready" }, { "key", "AAAA-BBBB" },
                        { "expires_at", expiry.toStdString() },
                        { "download_url", "https://files.test/setup.exe" } } } });
        QVERIFY(shown.ok);
        QTRY_VERIFY(shown.loaded());
        QVERIFY(shown.text("deliveryExpiry").startsWith(QStringLiteral("Open until ")));

        shown.find<QToolButton>("copyKey")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("AAAA-BBBB"));
        QVERIFY(shown.noticeShown(QStringLiteral("Product key copied.")));

        shown.find<QuibButton>("downloadFile")->click();
        // Compared without waiting, so the click itself has to hand over the address and not some
        // later event.
        QCOMPARE(
            browser.urls, QList<QUrl> { QUrl(QStringLiteral("https://files.test/setup.exe")) });
        QTRY_COMPARE(count(app, "GET", "/orders/7"), 2); // the delivery is read again
    }

    void onlyWebAddressesReachTheBrowser()
    {
        TestApp app;
        UrlCatcher browser;
        Shown shown(app,
            { { "status", "confirmed" },
                { "delivery",
                    { { "state", "ready" }, { "download_url", "file:///etc/passwd" } } } });
        QVERIFY(shown.ok);
        QTRY_VERIFY(shown.loaded());
        // The button exists even for a file address. The second read of the order that follows
        // shows that the click was handled, so the empty list at the end is not the result of a
        // dead button.
        shown.find<QuibButton>("downloadFile")->click();
        QTRY_COMPARE(count(app, "GET", "/orders/7"), 2);

        app.server.on(
            "GET", "/orders/7/receipt-url", FakeReply::json({ { "url", "javascript:alert(1)" } }));
        // Waits for the button and looks it up afresh, since reading the order again may have
        // replaced the widgets.
        QTRY_VERIFY(shown.find<QuibButton>("downloadReceipt"));
        shown.find<QuibButton>("downloadReceipt")->click();
        QTRY_COMPARE(count(app, "GET", "/orders/7/receipt-url"), 1);
        QTRY_VERIFY(!shown.find<QuibButton>("downloadReceipt")->isBusy()); // reply handled
        QVERIFY(browser.urls.isEmpty());
    }

    void receipt()
    {
        TestApp app;
        UrlCatcher browser;
        Shown shown(app, { { "status", "confirmed" } });
        QVERIFY(shown.ok);
        QTRY_VERIFY(shown.loaded());

        // The receipt's address is not part of the order; it is requested on the click, so
        // registering the reply after loading is early enough.
        app.server.on("GET", "/orders/7/receipt-url",
            FakeReply::json({ { "url", "https://files.test/receipt.pdf" } }));
        shown.find<QuibButton>("downloadReceipt")->click();
        QTRY_COMPARE(browser.urls.size(), qsizetype(1));
        QCOMPARE(browser.urls.first(), QUrl(QStringLiteral("https://files.test/receipt.pdf")));

        // Takes the place of the earlier reply for this path. The 409 body carries a message,
        // which has to reach the member word for word.
        app.server.on("GET", "/orders/7/receipt-url",
            FakeReply::json({ { "message", "The receipt is not ready yet." } }, 409));
        shown.find<QuibButton>("downloadReceipt")->click();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("The receipt is not ready yet.")));
        // Still the one address from the first click: the refusal opened nothing.
        QCOMPARE(browser.urls.size(), qsizetype(1));
    }

    void keepingTheOrderSendsNothing()
    {
        TestApp app;
        Shown shown(app, { { "can_cancel", true } });
        QVERIFY(shown.ok);
        QTRY_VERIFY(shown.loaded());
        shown.find<QPushButton>("cancelOrder")->click();
        QDialog *dialog = nullptr;
        // The assignment sits inside the retried expression, so the lookup is repeated until the
        // dialog exists and is visible, and dialog then holds it.
        QTRY_VERIFY((dialog = shown.find<QDialog>("cancelOrderDialog")) && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Cancel order?"));
        dialog->findChild<QPushButton *>(QStringLiteral("keepOrder"))->click();
        // Since find also returns hidden widgets, this waits for the dialog to be gone from the
        // screen, not just closed.
        QTRY_VERIFY(!shown.find<QDialog>("cancelOrderDialog"));
        QCOMPARE(count(app, "POST", "/orders/7/cancel"), 0);
        QCOMPARE(shown.navigator.depth(), 2);
        QVERIFY(shown.find<QPushButton>("cancelOrder")->isEnabled());
    }

    void cancellingInvalidatesListAndDetailAndCloses()
    {
        TestApp app;
        // Needed before the subscriptions below, which cause the list and the order to be read.
        app.server.on("GET", "/orders", FakeReply::json({ { "data", Json::array() } }));
        app.server.on("POST", "/orders/7/cancel", FakeReply::json({ { "message", "Cancelled" } }));
        // Other screens still watching the list and the order.
        ProviderSubscription list = app.container.listen(ordersProvider, [] {});
        ProviderSubscription detail = app.container.listen(orderDetailProvider(7), [] {});
        Shown shown(app, { { "can_cancel", true } });
        QVERIFY(shown.ok);
        QTRY_VERIFY(shown.loaded());
        QTRY_COMPARE(count(app, "GET", "/orders"), 1);
        // The subscription and the screen both want order 7, yet there is one request, so they
        // share one result. This is the baseline for the second read checked at the end.
        QCOMPARE(count(app, "GET", "/orders/7"), 1);

        shown.find<QPushButton>("cancelOrder")->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.find<QDialog>("cancelOrderDialog")) && dialog->isVisible());
        dialog->findChild<QuibButton *>(QStringLiteral("confirmCancel"))->click();

        QTRY_COMPARE(count(app, "POST", "/orders/7/cancel"), 1);
        // The notice must outlive the detail page, which closes as part of the same success.
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Order cancelled.")));
        QTRY_COMPARE(shown.navigator.depth(), 1);
        // A second read of the list, and of the order below, shows that both were invalidated.
        // Without the two subscriptions nothing might be left to ask again after the page has
        // closed.
        QTRY_COMPARE(count(app, "GET", "/orders"), 2);
        QTRY_COMPARE(count(app, "GET", "/orders/7"), 2);
    }

    void refusedCancelKeepsTheOrder()
    {
        TestApp app;
        app.server.on("POST", "/orders/7/cancel",
            FakeReply::json({ { "message", "This order can no longer be cancelled." } }, 422));
        Shown shown(app, { { "can_cancel", true } });
        QVERIFY(shown.ok);
        QTRY_VERIFY(shown.loaded());
        shown.find<QPushButton>("cancelOrder")->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.find<QDialog>("cancelOrderDialog")) && dialog->isVisible());
        dialog->findChild<QuibButton *>(QStringLiteral("confirmCancel"))->click();

        QTRY_VERIFY(shown.noticeShown(QStringLiteral("This order can no longer be cancelled.")));
        QVERIFY(shown.find<QPushButton>("cancelOrder")->isEnabled());
        QCOMPARE(shown.navigator.depth(), 2);
        // A refusal changes nothing on the server, so the order is not read a second time, the
        // page stays open and the button can be used again.
        QCOMPARE(count(app, "GET", "/orders/7"), 1);
    }

    void payNowOpensThePaymentScreen()
    {
        TestApp app;
        // No status is given, which reads as pending, and there are no payments, so the pay button
        // is present.
        Shown shown(app, { { "title", "Writer Pro" }, { "amount_label", "TZS 25,000" } });
        QVERIFY(shown.ok);
        QTRY_VERIFY(shown.loaded());
        shown.find<QuibButton>("payOrder")->click();
        // Root, detail and payment page. The push happens within the click, so no waiting is
        // needed.
        QCOMPARE(shown.navigator.depth(), 3);
        auto *page = qobject_cast<PageScaffold *>(shown.navigator.top());
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("Pay for order"));
    }
};

ZELQA_TEST(OrderDetailScreenTest);
#include "order_detail_screen_test.moc"
