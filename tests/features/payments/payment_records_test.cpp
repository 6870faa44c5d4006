/*
 * Checks how payment JSON from the server becomes records, and which tabs the pay screen derives
 * from the options. No server or window is involved: each test hands JSON straight to a fromJson()
 * and looks at the fields or expects a JsonParseError. The pattern throughout is that missing
 * optional values get defaults, while a missing id or a value of the wrong type makes the whole
 * parse fail.
 */
#include "core/json.h"
#include "features/payments/pay_order_screen.h"
#include "models/member/gateway_payment.h"
#include "models/member/payment.h"
#include "payment_fixture.h"
#include "support/test_registry.h"

#include <QTest>
#include <nlohmann/json.hpp>

using payment_test::Json;
using Tab = PayOrderScreen::Tab;

namespace {

// Joins the tab labels in order, so one string checks which tabs there are, their order and their
// wording.
QString tabNames(const QList<Tab> &tabs)
{
    QStringList names;
    for (Tab tab : tabs) {
        names << PayOrderScreen::labelOf(tab);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

class PaymentRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows down to "mobile and manual" must parse; those after it each break one rule and must
    // fail.
    void paymentOptions_data()
    {
        QTest::addColumn<Json>("data");
        // The tabs the options give, or "fails" when the parse must fail.
        QTest::addColumn<QString>("tabs");

        const Json gateway = { { "key", "azampay" }, { "label", "AzamPay" } };
        // With no other way to pay and "manual" missing, the manual tab is still given, so the
        // member is never left without a tab.
        QTest::newRow("bare: manual only, as the only way left")
            << Json { { "order_id", 5 } } << "Pay manually";
        // A null counts as a missing key, not as a wrong type. The order id may be a fraction and
        // is cut, not rounded: 5.9 reads as 5.
        QTest::newRow("nulls read as missing") << Json { { "order_id", 5.9 },
            { "amount_label", nullptr }, { "mobile", nullptr }, { "card", nullptr },
            { "paypal", nullptr }, { "manual", nullptr }, { "active", nullptr } }
                                               << "Pay manually";
        // An explicit false keeps the manual tab away as long as another way exists.
        QTest::newRow("card only, no manual")
            << Json { { "order_id", 5 }, { "card", { { "amount", 12.5 } } }, { "manual", false } }
            << "Card";
        QTest::newRow("every way")
            << Json { { "order_id", 5 }, { "mobile", Json::array({ gateway }) },
                   { "card", { { "amount", 12 }, { "currency", "EUR" } } },
                   { "paypal", { { "amount", 12.5 } } }, { "manual", true } }
            << "Mobile money, Card, PayPal, Pay manually";
        QTest::newRow("mobile and manual") << Json { { "order_id", 5 },
            { "mobile", Json::array({ gateway }) }, { "manual", true } }
                                           << "Mobile money, Pay manually";

        QTest::newRow("no order id") << Json { { "manual", true } } << "fails";
        // Numbers are not read from text, even when the text holds a valid number.
        QTest::newRow("order id as text") << Json { { "order_id", "5" } } << "fails";
        QTest::newRow("manual as text")
            << Json { { "order_id", 5 }, { "manual", "true" } } << "fails";
        // Booleans are just as strict: 1 does not pass for true.
        QTest::newRow("manual as 1") << Json { { "order_id", 5 }, { "manual", 1 } } << "fails";
        QTest::newRow("mobile not a list")
            << Json { { "order_id", 5 }, { "mobile", gateway } } << "fails";
        // One bad entry fails the whole parse; it is not skipped.
        QTest::newRow("mobile entry not an object")
            << Json { { "order_id", 5 }, { "mobile", Json::array({ "azampay" }) } } << "fails";
        // A gateway's key is required, while its label may be missing, as
        // fullOptionsKeepEveryField() shows.
        QTest::newRow("gateway without key")
            << Json { { "order_id", 5 }, { "mobile", Json::array({ { { "label", "X" } } }) } }
            << "fails";
        // The same holds one level deeper: a network needs its value, and the failure reaches the
        // top.
        QTest::newRow("network without value") << Json { { "order_id", 5 },
            { "mobile",
                Json::array({ { { "key", "k" },
                    { "networks", Json::array({ { { "label", "V" } } }) } } }) } }
                                               << "fails";
        QTest::newRow("card as text") << Json { { "order_id", 5 }, { "card", "yes" } } << "fails";
        // The currency has a default but the amount has none.
        QTest::newRow("card without amount")
            << Json { { "order_id", 5 }, { "card", { { "currency", "USD" } } } } << "fails";
        QTest::newRow("active not an object")
            << Json { { "order_id", 5 }, { "active", 3 } } << "fails";
        // A running payment is parsed by the full rules of a payment, so one without its order id
        // fails the options too.
        QTest::newRow("active without order id")
            << Json { { "order_id", 5 }, { "active", { { "id", 9 } } } } << "fails";
    }

    void paymentOptions()
    {
        QFETCH(Json, data);
        QFETCH(QString, tabs);
        // "fails" is a marker and no tab label, so these rows end here without comparing tabs.
        if (tabs == QLatin1String("fails")) {
            QVERIFY_THROWS_EXCEPTION(JsonParseError, PaymentOptions::fromJson(data));
            return;
        }
        const PaymentOptions options = PaymentOptions::fromJson(data);
        // Each row that parses uses order 5, including the one that sends 5.9.
        QCOMPARE(options.orderId, 5);
        QCOMPARE(tabNames(PayOrderScreen::tabsFor(options)), tabs);
    }

    void fullOptionsKeepEveryField()
    {
        const Json data = { { "order_id", 5 }, { "amount_label", "TZS 30,000" },
            { "mobile",
                Json::array({ { { "key", "azampay" }, { "label", "AzamPay" },
                                  { "networks",
                                      Json::array({ { { "value", "Tigo" }, { "label", "Mixx" } },
                                          { { "value", "Airtel" } } }) } },
                    { { "key", "selcom" } } }) },
            { "card", { { "amount", 12.5 } } },
            { "paypal", { { "amount", 11 }, { "currency", "EUR" } } },
            { "active",
                { { "id", 9.7 }, { "order_id", 5 }, { "uses_redirect", true },
                    { "phone", nullptr } } } };
        const PaymentOptions options = PaymentOptions::fromJson(data);
        QCOMPARE(options.amountLabel, QStringLiteral("TZS 30,000"));
        QCOMPARE(options.mobile.size(), 2u);
        QCOMPARE(options.mobile[0].networks.size(), 2u);
        QCOMPARE(options.mobile[0].networks[0].label, QStringLiteral("Mixx"));
        // A missing label stays empty; the network's value is not put in its place.
        QCOMPARE(options.mobile[0].networks[1].label, QString());
        QCOMPARE(options.mobile[1].label, QString());
        QVERIFY(options.mobile[1].networks.empty());
        // No currency was sent, so USD is used, and the amount is padded to two decimals: 12.5
        // gives "USD 12.50".
        QCOMPARE(options.card->display(), QStringLiteral("USD 12.50"));
        QCOMPARE(options.paypal->display(), QStringLiteral("EUR 11.00"));
        // The record keeps what was sent. Offering manual payment as the last way left is up to
        // tabsFor(), not the parse.
        QVERIFY(!options.manual);
        // Ids of payments are cut like order ids: 9.7 reads as 9.
        QCOMPARE(options.active->id, 9);
        QVERIFY(options.active->usesRedirect);
        // The running payment came without a status, and that counts as pending.
        QCOMPARE(options.active->status, QStringLiteral("pending"));
        QVERIFY(!options.active->phone);
    }

    void gatewayPaymentRules()
    {
        // Only the two ids are needed. Everything else falls back: pending, not final, no
        // redirect, and no URL, message or charged label.
        const GatewayPayment bare
            = GatewayPayment::fromJson(Json { { "id", 1 }, { "order_id", 2 } });
        QCOMPARE(bare.status, QStringLiteral("pending"));
        QVERIFY(bare.isPending() && !bare.isFinal() && !bare.usesRedirect);
        QVERIFY(!bare.redirectUrl && !bare.message && !bare.chargedLabel);

        QVERIFY(GatewayPayment::fromJson(
            Json { { "id", 1 }, { "order_id", 2 }, { "status", "expired" } })
                    .isExpired());
        // Optional does not mean lenient: a key that is present must have the right type.
        QVERIFY_THROWS_EXCEPTION(JsonParseError,
            GatewayPayment::fromJson(
                Json { { "id", 1 }, { "order_id", 2 }, { "uses_redirect", 1 } }));
        QVERIFY_THROWS_EXCEPTION(JsonParseError,
            GatewayPayment::fromJson(
                Json { { "id", 1 }, { "order_id", 2 }, { "redirect_url", 5 } }));
    }

    void paymentAndMethodDefaults()
    {
        // An id alone is enough for a payment, and 3.9 is cut to 3; the title and status get
        // default texts.
        const Payment payment = Payment::fromJson(Json { { "id", 3.9 } });
        QCOMPARE(payment.id, 3);
        QCOMPARE(payment.title, QStringLiteral("Payment"));
        QCOMPARE(payment.status, QStringLiteral("pending"));
        QVERIFY(!payment.createdAgo);
        // The id has no default, so a title alone is not enough.
        QVERIFY_THROWS_EXCEPTION(JsonParseError, Payment::fromJson(Json { { "title", "x" } }));
        QVERIFY_THROWS_EXCEPTION(
            JsonParseError, Payment::fromJson(Json { { "id", 1 }, { "method", 4 } }));

        // A payment method has no required key at all: an empty object gives empty texts and unset
        // optional fields, yet a wrong type still fails.
        const PaymentMethod method = PaymentMethod::fromJson(Json::object());
        QVERIFY(method.code.isEmpty() && method.name.isEmpty());
        QVERIFY(!method.accountNumber && !method.qrImageUrl);
        QVERIFY_THROWS_EXCEPTION(
            JsonParseError, PaymentMethod::fromJson(Json { { "instructions", 1 } }));
    }
};

ZELQA_TEST(PaymentRecordsTest);
#include "payment_records_test.moc"
