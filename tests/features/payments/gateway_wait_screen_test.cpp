/*
 * Tests the screen that waits for a payment to be confirmed by asking for its status again and
 * again. Requests are triggered by the interval timer, by the application becoming active or by a
 * direct call to poll. Cases about one trigger set the interval to an hour to keep the timer out
 * of the way, then count requests on the status path. The reply replaces the screen's payment,
 * which decides the texts, the button and whether polling goes on; success also makes the order,
 * the list of orders and the payments load again.
 */
#include "data/member/orders_repository.h"
#include "data/member/payments_repository.h"
#include "features/payments/gateway_wait_screen.h"
#include "payment_fixture.h"
#include "support/test_registry.h"
#include "widgets/quib/quib_button.h"

#include <QElapsedTimer>
#include <QGuiApplication>

using namespace payment_test;
using namespace std::chrono_literals;

namespace {

// The number must match the id of the fixture's payment, since the screen builds its request path
// from the payment it was given.
const QString kStatus = QStringLiteral("/gateway-payments/77");

GatewayPayment paymentOf(const Json &json)
{
    return GatewayPayment::fromJson(json);
}

void becomeActive()
{
    // Emits Qt's signal by hand. The real state of the application does not change, so this works
    // on a machine where the window cannot take the focus.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
}

QString textOf(QWidget *screen, const char *name)
{
    auto *label = screen->findChild<QLabel *>(QLatin1String(name));
    // A missing label gives an empty text, so a comparison with an expected non-empty text also
    // proves that the label exists.
    return label ? label->text() : QString();
}

/// The one button of the card, by its object name; empty when there is none.
QString buttonOf(QWidget *screen)
{
    const auto buttons = screen->findChildren<QuibButton *>();
    QStringList names;
    for (QuibButton *button : buttons) {
        // Asks whether the button would be visible if the screen were shown, so the answer does
        // not depend on the window being on display.
        if (button->isVisibleTo(screen)) {
            names << button->objectName();
        }
    }
    // Two visible buttons would give a text such as "openPage,tryAgain", which matches no expected
    // name, so the rule of a single button is tested along the way.
    return names.join(u',');
}

} // namespace

class GatewayWaitScreenTest : public QObject
{
    Q_OBJECT

private:
    // Opens the screen without waiting for anything. The returned pointer is for looking only; the
    // screen lives in the host's navigator, so host must outlive its use.
    GatewayWaitScreen *open(
        Host &host, const Json &payment, std::chrono::milliseconds interval, bool autoOpen = false)
    {
        auto *screen = new GatewayWaitScreen(paymentOf(payment), autoOpen, interval);
        host.navigator.open(screen);
        return screen;
    }

private Q_SLOTS:
    void firstRequestWaitsOneIntervalThenRepeats()
    {
        TestApp app;
        Host host;
        app.server.on(QStringLiteral("GET"), kStatus, data(gatewayPayment("pending")));
        QElapsedTimer clock;
        clock.start();
        GatewayWaitScreen *screen = open(host, gatewayPayment("pending"), 300ms);
        QTRY_COMPARE(count(app, "GET", "/gateway-payments/77"), 1);
        // The clock starts before the screen is created. The 20 ms below the interval of 300 ms
        // allow for a timer that fires slightly early.
        QVERIFY2(clock.elapsed() >= 280, "asked before the first interval passed");
        QTRY_COMPARE(count(app, "GET", "/gateway-payments/77"), 2);
        QVERIFY(screen->isPolling());
    }

    void returningToTheAppAsksAtOnce()
    {
        TestApp app;
        Host host;
        app.server.on(QStringLiteral("GET"), kStatus, data(gatewayPayment("pending")));
        // With an hour between ticks, the one request seen can only come from the activation.
        open(host, gatewayPayment("pending"), 1h);
        becomeActive();
        QTRY_COMPARE(count(app, "GET", "/gateway-payments/77"), 1);
    }

    void neverTwoRequestsAtOnce()
    {
        TestApp app;
        Host host;
        // The handler captures both pointers by value, so its copies and the test still share the
        // same two counters: requests being answered now, and the highest number seen so far.
        auto running = std::make_shared<std::atomic<int>>(0);
        auto most = std::make_shared<std::atomic<int>>(0);
        app.server.on(QStringLiteral("GET"), kStatus, [running, most](const RecordedRequest &) {
            const int now = ++*running;
            int seen = most->load();
            // Raises the maximum without a lock. A failed exchange puts the current value into
            // seen, so the loop ends when now has been stored or a value at least as high is
            // already there.
            while (now > seen && !most->compare_exchange_weak(seen, now)) { }
            // A reply takes 250 ms while the timer ticks after 20 ms, so about twelve ticks fall
            // into one request. Without a guard in the screen they would overlap and push the
            // maximum above 1.
            std::this_thread::sleep_for(250ms);
            --*running;
            return FakeReply::json({ { "data", gatewayPayment("pending") } });
        });
        open(host, gatewayPayment("pending"), 20ms);
        // Adds the second trigger, so the guard has to cover activation as well as the timer.
        becomeActive();
        QTRY_VERIFY(count(app, "GET", "/gateway-payments/77") >= 3);
        QCOMPARE(most->load(), 1);
    }

    void expiredGoesOnUntilSuccessThenReloads()
    {
        TestApp app;
        Host host;
        // The first request is answered with expired and the second with success, so the order of
        // the two poll calls below matters.
        app.server.on(QStringLiteral("GET"), kStatus,
            inTurn({ data(gatewayPayment("expired")), data(gatewayPayment("success")) }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders/5"),
            data({ { "id", 5 }, { "status", "pending" } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders"), data(Json::array()));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/payments"), data(Json::array()));
        // Screens under the waiting screen that show the order, the orders and the payments.
        auto detail = app.container.listen(orderDetailProvider(5), [] {});
        auto orders = app.container.listen(ordersProvider, [] {});
        auto payments = app.container.listen(paymentsProvider, [] {});
        // Baseline of one read per provider. Waiting for it here keeps late first reads from being
        // mistaken for reloads.
        QTRY_COMPARE(count(app, "GET", "/payments"), 1);
        QTRY_COMPARE(count(app, "GET", "/orders"), 1);
        QTRY_COMPARE(count(app, "GET", "/orders/5"), 1);

        // The test asks in place of the timer.
        GatewayWaitScreen *screen = open(host, gatewayPayment("pending"), 1h);
        screen->poll();
        QTRY_VERIFY(screen->payment().isExpired());
        QTRY_COMPARE(textOf(screen, "headline"), QStringLiteral("No confirmation yet"));
        QTRY_COMPARE(buttonOf(screen), QStringLiteral("tryAgain"));
        // Expired is not final: the member may try again, but a late confirmation must still be
        // noticed.
        QVERIFY(screen->isPolling());
        // No reload yet, since an expired payment has changed nothing in the order.
        QCOMPARE(count(app, "GET", "/payments"), 1);

        // The new payment can be visible before the request counts as finished. A poll made while
        // the screen is still asking would be dropped, and success would not arrive within the
        // hour.
        QTRY_VERIFY(!screen->isAsking());
        screen->poll();
        QTRY_VERIFY(screen->payment().isSuccessful());
        QTRY_COMPARE(textOf(screen, "headline"), QStringLiteral("Payment received"));
        QTRY_COMPARE(buttonOf(screen), QStringLiteral("viewOrder"));
        QVERIFY(!screen->isPolling());
        // The second read of each path comes from the still active subscriptions, which the
        // success has invalidated.
        QTRY_COMPARE(count(app, "GET", "/orders/5"), 2);
        QTRY_COMPARE(count(app, "GET", "/orders"), 2);
        QTRY_COMPARE(count(app, "GET", "/payments"), 2);
    }

    void failedIsFinal()
    {
        TestApp app;
        Host host;
        app.server.on(QStringLiteral("GET"), kStatus,
            data(gatewayPayment("failed", { { "message", "Insufficient balance." } })));
        GatewayWaitScreen *screen = open(host, gatewayPayment("pending"), 1h);
        becomeActive();
        QTRY_VERIFY(screen->payment().isFailed());
        QTRY_COMPARE(textOf(screen, "explanation"), QStringLiteral("Insufficient balance."));
        QVERIFY(!screen->isPolling());
        // After a failure neither an activation nor a direct poll may send anything, so the count
        // stays at the one request that brought the failure.
        becomeActive();
        screen->poll();
        QCOMPARE(count(app, "GET", "/gateway-payments/77"), 1);
    }

    void failedPollChangesNothing()
    {
        TestApp app;
        Host host;
        app.server.on(QStringLiteral("GET"), kStatus, FakeReply::dropped());
        GatewayWaitScreen *screen = open(host, gatewayPayment("pending"), 1h);
        // Remembered before the first request, to compare with the text after the failed polls.
        const QString before = textOf(screen, "explanation");
        becomeActive();
        // The network layer may retry a dropped connection once by itself.
        QTRY_VERIFY(count(app, "GET", "/gateway-payments/77") >= 1);
        QTRY_VERIFY(!screen->isAsking());
        // Taken once the screen has finished asking, because the number of attempts so far may be
        // one or two. The next trigger is measured against it instead of a fixed count.
        const int asked = count(app, "GET", "/gateway-payments/77");
        // The failure is silent and the next trigger asks again.
        becomeActive();
        QTRY_VERIFY(count(app, "GET", "/gateway-payments/77") > asked);
        QVERIFY(screen->payment().isPending());
        QCOMPARE(textOf(screen, "explanation"), before);
        // No notice either: with repeated polling, a bad connection would otherwise bring up one
        // message after another.
        QCOMPARE(notice(screen), QString());
    }

    void textsFollowThePayment_data()
    {
        QTest::addColumn<Json>("payment");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("button");

        // Fields laid over the fixture's payment by the rows that use a redirect. It has no
        // charged_label, so their text falls back to the amount label.
        const Json card = { { "gateway", "clickpesa" }, { "uses_redirect", true },
            { "redirect_url", "https://pay.example/c/1" } };
        QTest::newRow("push sent")
            << gatewayPayment("pending", { { "phone", "0712 345 678" } }) << "statusSpinner"
            << "Check your phone"
            << "A payment request of TZS 30,000 was sent to 0712 345 678. Enter your mobile "
               "money PIN to approve it. This page updates by itself."
            << "";
        // Without a phone number the sentence says "your phone" instead of leaving a gap.
        QTest::newRow("push without phone")
            << gatewayPayment("pending") << "statusSpinner"
            << "Check your phone"
            << "A payment request of TZS 30,000 was sent to your phone. Enter your mobile "
               "money PIN to approve it. This page updates by itself."
            << "";
        QTest::newRow("card page, no charged label")
            << gatewayPayment("pending", card) << "statusSpinner"
            << "Complete your card payment"
            << "Pay TZS 30,000 on the secure page that opened in your browser, then come "
               "back here. Your order is confirmed automatically."
            << "openPage";
        // A copy, so the changes stay out of the later rows that use card. The charged label
        // replaces the order's own amount: "USD 12.50" instead of "TZS 30,000".
        Json paypal = card;
        paypal["gateway"] = "paypal";
        paypal["charged_label"] = "USD 12.50";
        QTest::newRow("paypal page")
            << gatewayPayment("pending", paypal) << "statusSpinner"
            << "Pay on PayPal"
            << "Pay USD 12.50 on the secure page that opened in your browser, then come back "
               "here. Your order is confirmed automatically."
            << "openPage";
        // The wording follows uses_redirect alone, while the button also needs an address to open.
        QTest::newRow("redirect without address: no button")
            << gatewayPayment("pending", { { "uses_redirect", true } }) << "statusSpinner"
            << "Complete your card payment"
            << "Pay TZS 30,000 on the secure page that opened in your browser, then come "
               "back here. Your order is confirmed automatically."
            << "";
        // An unknown word keeps the text of a pending card payment but gets the still icon and no
        // button, even though an address is present.
        QTest::newRow("unknown word reads as waiting")
            << gatewayPayment("processing", card) << "statusWaiting"
            << "Complete your card payment"
            << "Pay TZS 30,000 on the secure page that opened in your browser, then come "
               "back here. Your order is confirmed automatically."
            << "";
        QTest::newRow("success")
            << gatewayPayment("success") << "statusSuccess"
            << "Payment received"
            << "Thank you! Your order is confirmed and your receipt has been sent to your "
               "email."
            << "viewOrder";
        // No message came with the failure, so a general sentence stands in; failedIsFinal covers
        // the case with one.
        QTest::newRow("failed without message") << gatewayPayment("failed") << "statusFailed"
                                                << "Payment not completed"
                                                << "The payment was cancelled or declined."
                                                << "tryAgain";
        // Shares the waiting icon with the unknown word, since the screen goes on checking, but
        // offers a new attempt.
        QTest::newRow("expired")
            << gatewayPayment("expired") << "statusWaiting"
            << "No confirmation yet"
            << "We did not get a reply in time. If money left your account, stay on this "
               "page a moment: it keeps checking. Otherwise, try again."
            << "tryAgain";
    }

    void textsFollowThePayment()
    {
        QFETCH(Json, payment);
        QFETCH(QString, icon);
        QFETCH(QString, headline);
        QFETCH(QString, explanation);
        QFETCH(QString, button);
        TestApp app;
        Host host;
        // The texts must be right from the payment passed in. With an hour's interval no reply
        // arrives to correct them.
        GatewayWaitScreen *screen = open(host, payment, 1h);
        QCOMPARE(screen->title(), QStringLiteral("AzamPay"));
        QVERIFY(screen->findChild<QWidget *>(icon));
        QCOMPARE(textOf(screen, "headline"), headline);
        QCOMPARE(textOf(screen, "explanation"), explanation);
        QCOMPARE(buttonOf(screen), button);
        QCOMPARE(textOf(screen, "reference"), QStringLiteral("Ref GW-77"));
    }

    void autoOpenOnceWithAnAddress()
    {
        TestApp app;
        Host host;
        const Json card = gatewayPayment("pending",
            { { "uses_redirect", true }, { "redirect_url", "https://pay.example/c/1" } });
        GatewayWaitScreen *screen = open(host, card, 1h, true);
        QTRY_COMPARE(
            host.browser.opened, QList<QUrl> { QUrl(QStringLiteral("https://pay.example/c/1")) });
        host.navigator.setCurrentIndex(0);
        // Leaving the page and coming back shows the screen a second time, which must not send the
        // member to the browser again.
        host.navigator.setCurrentWidget(screen); // shown again: no second opening
        QCoreApplication::processEvents();
        QCOMPARE(host.browser.opened.size(), 1);

        // Two screens that must not open anything: this one has the permission but no address, the
        // next has an address but no permission.
        open(host, gatewayPayment("pending", { { "uses_redirect", true } }), 1h, true);
        open(host, gatewayPayment("pending", { { "redirect_url", "https://pay.example/m" } }), 1h,
            false);
        // Gives an opening that was queued for later the chance to run, so the unchanged count
        // means something.
        QCoreApplication::processEvents();
        QCOMPARE(host.browser.opened.size(), 1);
    }
};

ZELQA_TEST(GatewayWaitScreenTest);
#include "gateway_wait_screen_test.moc"
