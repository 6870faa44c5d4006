/*
 * Runs the pay screen of an order against a fake server: options load, tabs are built from them, a
 * pay button is clicked, and the tests check the request sent and the screen that follows. Replies
 * are registered by method and path, so one must be in place before the action that asks for it,
 * and registering a path again replaces the earlier reply. The tests that open a screen make their
 * own TestApp and Host, so replies, pages and recorded browser URLs do not carry over. Checks that
 * wait are used where an outcome arrives through the event loop.
 */
#include "features/payments/card_tab.h"
#include "features/payments/gateway_wait_screen.h"
#include "features/payments/mobile_money_tab.h"
#include "features/payments/pay_order_routes.h"
#include "features/payments/pay_order_screen.h"
#include "features/payments/paypal_tab.h"
#include "payment_fixture.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using namespace payment_test;
using Tab = PayOrderScreen::Tab;

namespace {

// For tests that register the options reply themselves; it must match the path open() builds for
// order 5.
const QString kOptions = QStringLiteral("/orders/5/payment-options");

// Builds the payload of an options reply. Keys of `extra` are added to the base ones and overwrite
// any of the same name, so { "manual": true } gives order 5, "TZS 30,000" and manual payment.
Json optionsWith(Json extra, qint64 orderId = 5)
{
    Json options = { { "order_id", orderId }, { "amount_label", "TZS 30,000" } };
    for (const auto &[key, value] : extra.items()) {
        options[key] = value;
    }
    return options;
}

// Lists no networks, so a payment through it is sent without one.
const Json kAzam = { { "key", "azampay" }, { "label", "AzamPay" } };
// The order of the networks matters: tests choose them by combo box index, 0 for TIGO and 1 for
// AIRTEL.
const Json kSelcom = { { "key", "selcom" }, { "label", "Selcom" },
    { "networks",
        Json::array({ { { "value", "TIGO" }, { "label", "Mixx by Yas" } },
            { { "value", "AIRTEL" }, { "label", "Airtel" } } }) } };

// Pushes a page and waits for it to close. Both references are written only then, so the caller's
// variables must outlive the coroutine.
QCoro::Task<> awaitPage(Navigator &navigator, QWidget *page, QVariant &result, bool &closed)
{
    result = co_await navigator.push(page);
    // Set after the result, so a test that sees true can read the result at once.
    closed = true;
}

// Finds the button by object name; null when the tab has no QuibButton called "pay".
QuibButton *payButton(QWidget *tab)
{
    return tab->findChild<QuibButton *>(QStringLiteral("pay"));
}

// Null whenever another page is on top, so the tests also use it to check that no waiting screen
// has opened.
GatewayWaitScreen *waitScreen(Host &host)
{
    return qobject_cast<GatewayWaitScreen *>(host.navigator.top());
}

} // namespace

class PayOrderScreenTest : public QObject
{
    Q_OBJECT

private:
    /// Opens the pay screen of the order once its options (with `extra`) are on screen.
    PayOrderScreen *open(TestApp &app, Host &host, const Json &extra, qint64 orderId = 5)
    {
        // Registered before the screen exists, so its first load already finds the reply.
        app.server.on(QStringLiteral("GET"),
            QStringLiteral("/orders/%1/payment-options").arg(orderId),
            data(optionsWith(extra, orderId)));
        // "TZS 1" differs on purpose from the "TZS 30,000" in the options, so a test can tell
        // which of the two the screen shows. The cast relies on the route function building a
        // PayOrderScreen.
        auto *screen = static_cast<PayOrderScreen *>(
            makePayOrderScreen(orderId, QStringLiteral("Research Pro"), QStringLiteral("TZS 1")));
        host.navigator.open(screen);
        // Tabs stay empty until the options have loaded. A timeout gives null, which callers check
        // with QVERIFY; the macro cannot be used here because it leaves the function with a bare
        // return.
        if (!QTest::qWaitFor([&] { return !screen->tabs().isEmpty(); }, 5000)) {
            return nullptr;
        }
        return screen;
    }

private Q_SLOTS:
    void loadFailureOffersRetry()
    {
        TestApp app;
        Host host;
        app.server.on(QStringLiteral("GET"), kOptions,
            FakeReply::json({ { "message", "Server error" } }, 500));
        auto *screen = new PayOrderScreen(5, QStringLiteral("Research Pro"), QString());
        host.navigator.open(screen);
        // The status code is added to the server's message: "Server error" with 500 becomes
        // "Server error (500)."
        QTRY_COMPARE(screen->loadView().errorText(), QStringLiteral("Server error (500)."));
        // The title does not depend on the options, so it is there even after a failed load.
        QCOMPARE(screen->title(), QStringLiteral("Pay for order"));

        // Replaces the failing reply, so the refresh succeeds on the same screen and builds its
        // tabs without reopening it.
        app.server.on(QStringLiteral("GET"), kOptions, data(optionsWith({ { "manual", true } })));
        screen->loadView().refresh();
        QTRY_COMPARE(screen->tabs(), QList<Tab> { Tab::manual });
    }

    void oneWayShowsNoBarSeveralShowOne()
    {
        TestApp app;
        Host host;
        // The options leave "manual" out, and with a card on offer no manual tab is added for it.
        PayOrderScreen *single = open(app, host, { { "card", { { "amount", 12.5 } } } });
        QVERIFY(single);
        QCOMPARE(single->tabs(), QList<Tab> { Tab::card });
        QVERIFY(!single->tabBar()->isVisible());
        // The label from the loaded options wins over the "TZS 1" the screen was opened with.
        auto *amount = single->findChild<QLabel *>(QStringLiteral("summaryAmount"));
        QCOMPARE(amount->text(), QStringLiteral("TZS 30,000"));
        QCOMPARE(amount->font().weight(), QFont::Bold);

        // Order 6 has its own path, so the reply registered for order 5 stays untouched.
        PayOrderScreen *several = open(app, host,
            { { "mobile", Json::array({ kAzam }) }, { "paypal", { { "amount", 12.5 } } },
                { "manual", true } },
            6);
        QVERIFY(several);
        // The extra parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(several->tabs(), (QList<Tab> { Tab::mobileMoney, Tab::payPal, Tab::manual }));
        QVERIFY(several->tabBar()->isVisible());
        // Layout settles through the event loop, hence the wait. The bar must not be squeezed
        // below its size hint, and the fixed minimum below also catches a hint that is itself too
        // small.
        QTRY_VERIFY(several->tabBar()->height() >= several->tabBar()->sizeHint().height());
        QVERIFY(several->tabBar()->height() > 20);
        QCOMPARE(several->tabBar()->tabText(2), QStringLiteral("Pay manually"));
    }

    void mobileMoneyStartAsTheServerSeesIt()
    {
        TestApp app;
        Host host;
        PayOrderScreen *screen = open(app, host, { { "mobile", Json::array({ kAzam }) } });
        QVERIFY(screen);
        auto *tab = qobject_cast<MobileMoneyTab *>(screen->tabContent(Tab::mobileMoney));
        QVERIFY(tab);
        // One gateway: no choice to make, and it lists no networks.
        QVERIFY(tab->findChildren<QPushButton *>().isEmpty());
        QVERIFY(!tab->findChild<QComboBox *>()->isVisible());
        // Mobile money is charged in the order's own amount, so the button carries the options'
        // amount label unchanged.
        QCOMPARE(payButton(tab)->text(), QStringLiteral("Pay TZS 30,000"));

        // The default payment does not redirect, which is why the waiting screen must not report
        // auto-open further down.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments/mobile"),
            data(gatewayPayment("pending", { { "phone", "0712345678" } })));
        // Typed into the inner input like a member would. Outer spaces are dropped before sending
        // and inner ones kept: "  0712 345 678 " goes out as "0712 345 678".
        QTest::keyClicks(tab->findChild<FormField *>(QStringLiteral("phone"))->input(),
            QStringLiteral("  0712 345 678 "));
        QTest::mouseClick(payButton(tab), Qt::LeftButton);
        QTRY_VERIFY(waitScreen(host));
        // Json keeps insertion order, so comparing dumps checks the order of the keys too, and
        // that no "network" key is sent for a gateway without networks.
        QCOMPARE(app.server.lastRequest().json().dump(),
            Json({ { "gateway", "azampay" }, { "phone", "0712 345 678" } }).dump());
        QVERIFY(!waitScreen(host)->autoOpen());
        // 77 is the fixture's default id, so the screen holds the payment from the reply.
        QCOMPARE(waitScreen(host)->payment().id, 77);
    }

    void mobileMoneyNetworkChoice()
    {
        TestApp app;
        Host host;
        PayOrderScreen *screen = open(app, host, { { "mobile", Json::array({ kAzam, kSelcom }) } });
        QVERIFY(screen);
        auto *tab = qobject_cast<MobileMoneyTab *>(screen->tabContent(Tab::mobileMoney));
        // The first gateway listed is chosen from the start.
        QCOMPARE(tab->chosenGateway(), QStringLiteral("azampay"));
        // Each gateway chip is named "gateway:" plus the gateway's key.
        auto *selcom = tab->findChild<QPushButton *>(QStringLiteral("gateway:selcom"));
        QVERIFY(selcom && selcom->isVisible());
        QTest::mouseClick(selcom, Qt::LeftButton);
        QCOMPARE(tab->chosenGateway(), QStringLiteral("selcom"));
        auto *network = tab->findChild<QComboBox *>(QStringLiteral("network"));
        QVERIFY(network->isVisible());
        // No network is chosen beforehand; the member has to pick one.
        QCOMPARE(network->currentIndex(), -1);

        // No network chosen: nothing is sent.
        const int before = app.server.requestCount();
        QTest::mouseClick(payButton(tab), Qt::LeftButton);
        // Compared without waiting, since the tab refuses within the click itself. The phone is
        // empty as well, but the message is about the network.
        QCOMPARE(tab->errorText(), QStringLiteral("Choose your mobile money network."));
        QCOMPARE(app.server.requestCount(), before);

        // Another gateway drops the chosen network.
        network->setCurrentIndex(1);
        QCOMPARE(tab->chosenNetwork(), QStringLiteral("AIRTEL"));
        // Going away and back must not bring AIRTEL back: the choice belongs to one visit to the
        // gateway.
        tab->chooseGateway(QStringLiteral("azampay"));
        tab->chooseGateway(QStringLiteral("selcom"));
        QVERIFY(!tab->chosenNetwork());
        // So does tapping the chosen gateway's chip again.
        network->setCurrentIndex(1);
        QVERIFY(tab->chosenNetwork());
        QTest::mouseClick(selcom, Qt::LeftButton);
        QCOMPARE(tab->chosenGateway(), QStringLiteral("selcom"));
        // A second tap must not uncheck the chip, or no gateway would look chosen while one still
        // is.
        QVERIFY(selcom->isChecked());
        QVERIFY(!tab->chosenNetwork());
        // The box has to follow the cleared choice, otherwise it would still show AIRTEL with
        // nothing chosen.
        QCOMPARE(network->currentIndex(), -1);

        network->setCurrentIndex(0);
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments/mobile"),
            data(gatewayPayment("pending")));
        tab->findChild<FormField *>(QStringLiteral("phone"))->setText(QStringLiteral("0655"));
        QTest::mouseClick(payButton(tab), Qt::LeftButton);
        QTRY_VERIFY(waitScreen(host));
        // The network goes out as its value, "TIGO", and not as the label "Mixx by Yas" shown in
        // the box.
        QCOMPARE(app.server.lastRequest().json().dump(),
            Json({ { "gateway", "selcom" }, { "phone", "0655" }, { "network", "TIGO" } }).dump());
    }

    // Each row pairs the body of a 422 reply with the text expected under the phone, under the
    // network and in the tab's message box. An empty text means nothing is shown in that place.
    void failedStartShowsErrors_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("phoneError");
        QTest::addColumn<QString>("networkError");
        QTest::addColumn<QString>("boxText");

        // The reply has a general message too, but it stays out of the box because the fields
        // already explain the failure.
        QTest::newRow("field errors go under their fields")
            << Json { { "message", "The given data was invalid." },
                   { "errors",
                       { { "phone", { "Enter a valid phone number." } },
                           { "network", { "Pick one." } } } } }
            << "Enter a valid phone number."
            << "Pick one."
            << "";
        QTest::newRow("no field errors: the message in the box")
            << Json { { "message", "The gateway is not answering." } } << ""
            << ""
            << "The gateway is not answering.";
        // The tab has no field for these: the member still learns why nothing happened.
        QTest::newRow("errors for fields the tab lacks: the message in the box")
            << Json { { "message", "Order already paid." },
                   { "errors", { { "order", { "Paid." } } } } }
            << ""
            << ""
            << "Order already paid.";
    }

    void failedStartShowsErrors()
    {
        QFETCH(Json, reply);
        QFETCH(QString, phoneError);
        QFETCH(QString, networkError);
        QFETCH(QString, boxText);
        TestApp app;
        Host host;
        // With Selcom as the only gateway it is already chosen, so its networks can be picked
        // without tapping a chip.
        PayOrderScreen *screen = open(app, host, { { "mobile", Json::array({ kSelcom }) } });
        QVERIFY(screen);
        auto *tab = qobject_cast<MobileMoneyTab *>(screen->tabContent(Tab::mobileMoney));
        // Without a network the tab would refuse by itself and the server's reply would never be
        // reached.
        tab->findChild<QComboBox *>(QStringLiteral("network"))->setCurrentIndex(0);
        auto *phone = tab->findChild<FormField *>(QStringLiteral("phone"));
        phone->setText(QStringLiteral("07"));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments/mobile"),
            FakeReply::json(reply, 422));
        QTest::mouseClick(payButton(tab), Qt::LeftButton);
        // The tab must stop being busy and give the button back, or the member could not try again
        // after a failure.
        QTRY_VERIFY(!tab->isBusy());
        QTRY_VERIFY(payButton(tab)->isEnabled());
        QCOMPARE(phone->error(), phoneError);
        QCOMPARE(tab->findChild<QLabel *>(QStringLiteral("networkError"))->text(), networkError);
        QCOMPARE(tab->errorText(), boxText);
        QCOMPARE(phone->text(), QStringLiteral("07")); // input kept
        // A refused start leaves the member on the pay screen.
        QVERIFY(!waitScreen(host));
    }

    void cardStartsWithTheMembersName()
    {
        TestApp app;
        Host host;
        // Signing in comes before opening the screen, so the user's name is known when the card
        // tab fills in its name field.
        QVERIFY(signIn(app, { { "id", 3 }, { "name", "Amina Okafor" }, { "email", "a@b.c" } }));
        PayOrderScreen *screen = open(app, host, { { "card", { { "amount", 12.5 } } } });
        QVERIFY(screen);
        auto *tab = qobject_cast<CardTab *>(screen->tabContent(Tab::card));
        auto *name = tab->findChild<FormField *>(QStringLiteral("cardName"));
        QCOMPARE(name->text(), QStringLiteral("Amina Okafor"));
        // The card has an amount of its own: 12.5 is shown with two decimals, and in USD because
        // the options name no currency.
        QCOMPARE(payButton(tab)->text(), QStringLiteral("Pay USD 12.50 by card"));
        // Only the start is compared; the exchange rate that follows "at" is left open.
        QVERIFY(tab->findChild<QLabel *>(QStringLiteral("charge"))
                    ->text()
                    .startsWith(QStringLiteral("You will be charged USD 12.50 (TZS 30,000 at")));

        // The server's "card_phone" error has to reach the field named "cardPhone".
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments/card"),
            FakeReply::json({ { "message", "Invalid." },
                                { "errors", { { "card_phone", { "Phone is required." } } } } },
                422));
        name->setText(QStringLiteral(" Amina O. "));
        QTest::mouseClick(payButton(tab), Qt::LeftButton);
        QTRY_COMPARE(tab->findChild<FormField *>(QStringLiteral("cardPhone"))->error(),
            QStringLiteral("Phone is required."));
        QCOMPARE(tab->errorText(), QString());
        // The name is trimmed, while an empty phone is still sent as "" so that the server can
        // judge it.
        QCOMPARE(app.server.lastRequest().json().dump(),
            Json({ { "card_name", "Amina O." }, { "card_phone", "" } }).dump());
    }

    // Nobody is signed in here, so the name has no source and must stay empty instead of showing a
    // placeholder text.
    void cardNameEmptyWithoutUser()
    {
        TestApp app;
        Host host;
        PayOrderScreen *screen = open(app, host, { { "card", { { "amount", 1 } } } });
        QVERIFY(screen);
        QCOMPARE(screen->tabContent(Tab::card)
                     ->findChild<FormField *>(QStringLiteral("cardName"))
                     ->text(),
            QString());
    }

    void payPalOpensItsPageAndReloadsOnReturn()
    {
        TestApp app;
        Host host;
        PayOrderScreen *screen = open(app, host, { { "paypal", { { "amount", 12.5 } } } });
        QVERIFY(screen);
        const QString page = app.server.url(QStringLiteral("/paypal/checkout"));
        // Overrides the fixture's gateway and redirect flag, since its default payment is one that
        // does not redirect.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments/paypal"),
            data(gatewayPayment("pending",
                { { "gateway", "paypal" }, { "uses_redirect", true },
                    { "redirect_url", page.toStdString() } })));
        auto *tab = screen->tabContent(Tab::payPal);
        // Looked up as a QAbstractButton, so the test does not depend on the exact class of
        // PayPal's button.
        QTest::mouseClick(tab->findChild<QAbstractButton *>(QStringLiteral("pay")), Qt::LeftButton);
        QTRY_VERIFY(waitScreen(host));
        // The order id in the path is all the server gets; a PayPal start sends no body.
        QVERIFY(app.server.lastRequest().body.isEmpty());
        QTRY_COMPARE(host.browser.opened, QList<QUrl> { QUrl(page) });

        // Back from the waiting screen: the pay screen stays and reloads its options.
        const int loads = count(app, "GET", "/orders/5/payment-options");
        host.navigator.pop();
        // The same screen object is on top again, not a new one.
        QCOMPARE(host.navigator.top(), screen);
        QTRY_COMPARE(count(app, "GET", "/orders/5/payment-options"), loads + 1);
        // The reload must not send the member to the PayPal page a second time.
        QCOMPARE(host.browser.opened.size(), 1);
    }

    // A 409 means another payment is already running. The screen reloads the options, finds that
    // payment under "active" and opens its waiting screen.
    void conflictContinuesWithTheRunningPayment()
    {
        TestApp app;
        Host host;
        PayOrderScreen *screen = open(app, host, { { "card", { { "amount", 12.5 } } } });
        QVERIFY(screen);
        const QString page = app.server.url(QStringLiteral("/card/checkout"));
        const Json running = gatewayPayment("pending",
            { { "id", 81 }, { "uses_redirect", true }, { "redirect_url", page.toStdString() } });
        // Registered after open(), so the screen first loads without a running payment and learns
        // of it only from the reload that follows the 409.
        app.server.on(QStringLiteral("GET"), kOptions,
            data(optionsWith({ { "card", { { "amount", 12.5 } } }, { "active", running } })));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments/card"),
            FakeReply::json({ { "message", "A payment is already running." } }, 409));
        QTest::mouseClick(payButton(screen->tabContent(Tab::card)), Qt::LeftButton);
        QTRY_VERIFY(waitScreen(host));
        // 81 differs from the fixture's default 77, so this payment can only come from the
        // reloaded options.
        QCOMPARE(waitScreen(host)->payment().id, 81);
        QTRY_COMPARE(host.browser.opened, QList<QUrl> { QUrl(page) });
    }

    // The counterpart of the test above: the reload after the 409 finds no "active" payment, so
    // the server's message is all there is to show.
    void conflictWithoutRunningPaymentShowsTheMessage()
    {
        TestApp app;
        Host host;
        PayOrderScreen *screen = open(app, host, { { "paypal", { { "amount", 12.5 } } } });
        QVERIFY(screen);
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments/paypal"),
            FakeReply::json({ { "message", "A payment is already running." } }, 409));
        auto *tab = qobject_cast<GatewayTab *>(screen->tabContent(Tab::payPal));
        // Counted before the click, so that exactly one reload can be checked afterwards.
        const int loads = count(app, "GET", "/orders/5/payment-options");
        QTest::mouseClick(tab->findChild<QAbstractButton *>(QStringLiteral("pay")), Qt::LeftButton);
        QTRY_COMPARE(tab->errorText(), QStringLiteral("A payment is already running."));
        QVERIFY(!tab->isBusy());
        // No wait here: the message appears only after the reload has been asked for.
        QCOMPARE(count(app, "GET", "/orders/5/payment-options"), loads + 1);
        // The reload did not replace the tab that shows the message.
        QCOMPARE(screen->tabContent(Tab::payPal), tab);
        QVERIFY(!waitScreen(host));
    }

    void activePushOpensItsWaitingScreen()
    {
        TestApp app;
        Host host;
        // The running payment has a phone and does not redirect, so the notice names the number
        // where the request is waiting.
        PayOrderScreen *screen = open(app, host,
            { { "mobile", Json::array({ kAzam }) },
                { "active", gatewayPayment("pending", { { "phone", "0712 000 111" } }) } });
        QVERIFY(screen);
        auto *tab = screen->tabContent(Tab::mobileMoney);
        QCOMPARE(tab->findChild<QLabel *>(QStringLiteral("activeNoticeText"))->text(),
            QStringLiteral("A payment request is already waiting on 0712 000 111."));
        const int before = app.server.requestCount();
        QTest::mouseClick(
            tab->findChild<QuibButton *>(QStringLiteral("openActive")), Qt::LeftButton);
        QTRY_VERIFY(waitScreen(host));
        QCOMPARE(waitScreen(host)->payment().id, 77);
        // The waiting screen opens with the payment from the loaded options; by this point nothing
        // has been requested again.
        QCOMPARE(app.server.requestCount(), before);
    }

    void viewMyOrderClosesBothScreensWithTrue()
    {
        TestApp app;
        Host host;
        // open() is not used here because awaitPage() has to do the push itself to receive the
        // page's result.
        app.server.on(QStringLiteral("GET"), kOptions,
            data(optionsWith({ { "paypal", { { "amount", 2 } } } })));
        auto *screen = new PayOrderScreen(5, QStringLiteral("Research Pro"), QString());
        QVariant result;
        bool closed = false;
        // The task is kept in a variable declared after `result` and `closed`, which it writes to
        // when the page closes.
        auto waiting = awaitPage(host.navigator, screen, result, closed);
        QTRY_VERIFY(!screen->tabs().isEmpty());
        // Settled already when it starts: the waiting screen shows it as final.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments/paypal"),
            data(gatewayPayment("success", { { "gateway", "paypal" } })));
        QTest::mouseClick(
            screen->tabContent(Tab::payPal)->findChild<QAbstractButton *>(QStringLiteral("pay")),
            Qt::LeftButton);
        QTRY_VERIFY(waitScreen(host));
        QTest::mouseClick(
            waitScreen(host)->findChild<QuibButton *>(QStringLiteral("viewOrder")), Qt::LeftButton);
        // One click closes the waiting screen and the pay screen beneath it, and the true reaches
        // whoever pushed the pay screen.
        QTRY_VERIFY(closed);
        QCOMPARE(result, QVariant(true));
        // Only the blank first page of Host is left.
        QCOMPARE(host.navigator.depth(), 1);
    }
};

ZELQA_TEST(PayOrderScreenTest);
#include "pay_order_screen_test.moc"
