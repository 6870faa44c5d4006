/*
 * Checks how order JSON becomes Order records and which requests the orders repository sends. The
 * reading cases parse literal JSON and pass it to Order::fromJson, covering defaults, full input
 * and malformed input. The repository cases run its tasks to completion against the fake server,
 * then compare the returned records and the last recorded request. Together they fix the line
 * between input that is tolerated with a default and input that is refused with JsonParseError.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "data/member/orders_repository.h"
#include "models/member/order.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Text that is not JSON at all makes the library throw its own exception type, so the rows for
// invalid orders have to be well-formed JSON with a wrong shape.
Json parse(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

} // namespace

class OrderRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idAloneGivesTheDefaults()
    {
        // The id is the one required key. A fractional number is accepted and cut off, so 7.9
        // becomes 7.
        const Order order = Order::fromJson(parse(R"({"id": 7.9})"));
        QCOMPARE(order.id, qint64(7));
        QCOMPARE(order.title, QStringLiteral("Order"));
        QCOMPARE(order.status, QStringLiteral("pending"));
        QVERIFY(order.isPending());
        // Two kinds of absence are kept apart: a missing number or amount is an empty string,
        // while plan, createdAgo and delivery are empty optionals.
        QCOMPARE(order.orderNumber, QString());
        QCOMPARE(order.amountLabel, QString());
        QCOMPARE(order.plan, std::nullopt);
        QCOMPARE(order.createdAgo, std::nullopt);
        QVERIFY(order.payments.empty());
        QCOMPARE(order.delivery, std::nullopt);
        QVERIFY(!order.canCancel);
    }

    void readsEveryKey()
    {
        const Order order = Order::fromJson(parse(R"({
            "id": 12, "order_number": "ORD-12", "title": "Writer Pro", "plan": "Monthly",
            "amount_label": "TZS 25,000", "status": "rejected", "can_cancel": true,
            "created_ago": "2 days ago", "payment_instructions": "Pay to 555",
            "rejection_reason": "Wrong reference",
            "payments": [{"id": 1, "amount_label": "TZS 25,000", "status": "rejected"},
                         {"id": 2}],
            "delivery": {"type": "tool", "state": "open", "key": "K-1", "file_name": "a.zip",
                         "download_url": "https:\/\/files.test/a.zip"}})"));
        QCOMPARE(order.orderNumber, QStringLiteral("ORD-12"));
        QCOMPARE(order.plan, QStringLiteral("Monthly"));
        QVERIFY(order.isRejected() && order.canCancel);
        QCOMPARE(order.rejectionReason, QStringLiteral("Wrong reference"));
        QCOMPARE(order.payments.size(), std::size_t(2));
        // The payment's id takes no part in this comparison, although a payment without one is
        // refused (see the "payment without id" row).
        QCOMPARE(order.payments[0], (OrderPayment { "TZS 25,000", "rejected" }));
        // A payment has no default status, unlike an order, whose missing status reads as pending.
        // The second payment therefore stays empty and hasPendingPayment is false.
        QCOMPARE(order.payments[1], (OrderPayment { "", "" }));
        QVERIFY(!order.hasPendingPayment());
        QVERIFY(order.delivery && order.delivery->isTool());
        QCOMPARE(order.delivery->key, QStringLiteral("K-1"));
        QCOMPARE(order.delivery->downloadUrl, QStringLiteral("https://files.test/a.zip"));
    }

    void invalidOrders_data()
    {
        // The rows have one defect apiece, so a row that stops throwing points straight at the
        // check that was lost.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no id") << QByteArray(R"({"title": "x"})");
        // Text is not converted to a number, even when it contains only digits.
        QTest::newRow("id as text") << QByteArray(R"({"id": "7"})");
        QTest::newRow("title as number") << QByteArray(R"({"id": 1, "title": 5})");
        QTest::newRow("status as bool") << QByteArray(R"({"id": 1, "status": true})");
        QTest::newRow("payments not a list") << QByteArray(R"({"id": 1, "payments": {}})");
        QTest::newRow("payment not an object") << QByteArray(R"({"id": 1, "payments": [3]})");
        QTest::newRow("payment without id")
            << QByteArray(R"({"id": 1, "payments": [{"status": "pending"}]})");
        QTest::newRow("delivery as text") << QByteArray(R"({"id": 1, "delivery": "soon"})");
        QTest::newRow("expiry as number")
            << QByteArray(R"({"id": 1, "delivery": {"expires_at": 1700000000}})");
        QTest::newRow("not an object") << QByteArray(R"([1])");
    }

    void invalidOrders()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(JsonParseError, Order::fromJson(parse(json)));
    }

    void canCancelOnlyForJsonTrue_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("canCancel");
        QTest::newRow("true") << QByteArray("true") << true;
        // The flag is the lenient exception: a value of the wrong type means false instead of an
        // error, so a doubtful reply does not offer cancelling.
        QTest::newRow("one") << QByteArray("1") << false;
        QTest::newRow("text") << QByteArray(R"("true")") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }

    void canCancelOnlyForJsonTrue()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, canCancel);
        // The row's raw text is spliced in as the JSON value; "one" gives {"id": 1, "can_cancel":
        // 1}.
        QCOMPARE(Order::fromJson(parse(R"({"id": 1, "can_cancel": )" + value + "}")).canCancel,
            canCancel);
    }

    void delivery()
    {
        // An empty object still means that there is a delivery, filled with defaults. A null,
        // tested further down, means that there is none.
        const auto empty = Order::fromJson(parse(R"({"id": 1, "delivery": {}})")).delivery;
        QVERIFY(empty);
        QCOMPARE(empty->type, QStringLiteral("software"));
        QCOMPARE(empty->state, QStringLiteral("waiting"));
        QVERIFY(!empty->key && !empty->fileName && !empty->downloadUrl && !empty->expiresAt);

        QCOMPARE(Order::fromJson(parse(R"({"id": 1, "delivery": null})")).delivery, std::nullopt);

        const auto offset = Order::fromJson(
            parse(R"({"id": 1, "delivery": {"expires_at": "2026-03-04T10:20:00+03:00"}})"))
                                .delivery;
        QVERIFY(offset && offset->expiresAt);
        // 10:20 at an offset of +03:00 is 07:20 in UTC. The moment must survive, while the next
        // check wants it held as local time, ready for display.
        QCOMPARE(offset->expiresAt->toUTC(), QDateTime(QDate(2026, 3, 4), QTime(7, 20), Qt::UTC));
        QCOMPARE(offset->expiresAt->timeSpec(), Qt::LocalTime);

        const auto garbled = Order::fromJson(
            parse(R"({"id": 1, "delivery": {"state": "open", "expires_at": "tomorrow"}})"))
                                 .delivery;
        QVERIFY(garbled);
        // An expiry text that is no date is dropped and the rest of the delivery is kept. A number
        // in the same place is refused, as the "expiry as number" row shows.
        QCOMPARE(garbled->expiresAt, std::nullopt);
    }

    void repositoryRequests()
    {
        TestApp app;
        const Json order = { { "id", 5 }, { "title", "Writer Pro" } };
        // The inner braces hold two objects and no key-value pair, so the library builds an array:
        // order 5 followed by an order with nothing but id 6.
        app.server.on(
            "GET", "/orders", FakeReply::json({ { "data", { order, { { "id", 6 } } } } }));
        app.server.on("GET", "/orders/5", FakeReply::json({ { "data", order } }));
        app.server.on("POST", "/orders", FakeReply::json({ { "data", order } }, 201));
        // An empty reply is enough for cancel, which must not try to read an order from it.
        app.server.on("POST", "/orders/5/cancel", FakeReply::empty());
        auto &repo = app.container.read(ordersRepositoryProvider);

        const auto list = runTask(repo.list());
        QCOMPARE(list.size(), std::size_t(2));
        QCOMPARE(list[1].id, qint64(6));
        QCOMPARE(runTask(repo.detail(5)).title, QStringLiteral("Writer Pro"));

        QCOMPARE(runTask(repo.create(3, 9)).id, qint64(5));
        // Fixes the argument order: the first number is the product, the second the plan.
        QCOMPARE(app.server.lastRequest().json(), (Json { { "product_id", 3 }, { "plan_id", 9 } }));
        // Checked separately because the JSON library treats 9 and 9.0 as equal, so the comparison
        // above would also accept a floating-point number.
        QVERIFY(app.server.lastRequest().json()["plan_id"].is_number_integer());
        runTask(repo.createForTool(4));
        // The whole body is compared, so a product_id or plan_id sent along for a tool would fail
        // here.
        QCOMPARE(app.server.lastRequest().json(), (Json { { "tool_id", 4 } }));

        runTask(repo.cancel(5));
        QCOMPARE(app.server.lastRequest().path, QStringLiteral("/orders/5/cancel"));
        QVERIFY(app.server.lastRequest().body.isEmpty());
    }

    void receiptUrlIsReadAtTheTop()
    {
        TestApp app;
        app.server.on("GET", "/orders/5/receipt-url",
            FakeReply::json({ { "url", "https://files.test/r.pdf" } }));
        // The address is wrapped in "data" here, as orders are, and that must be refused: the
        // receipt reply has its url at the top level.
        app.server.on("GET", "/orders/6/receipt-url",
            FakeReply::json({ { "data", { { "url", "https://files.test/r.pdf" } } } }));
        app.server.on("GET", "/orders/7/receipt-url",
            FakeReply::json({ { "message", "Not paid yet." } }, 422));
        auto &repo = app.container.read(ordersRepositoryProvider);

        QCOMPARE(runTask(repo.receiptUrl(5)), QStringLiteral("https://files.test/r.pdf"));
        QVERIFY_THROWS_EXCEPTION(JsonParseError, runTask(repo.receiptUrl(6)));
        // A plain try block is used because the message of the exception is examined, not only its
        // type. QFAIL is reached if nothing was thrown.
        try {
            runTask(repo.receiptUrl(7));
            QFAIL("expected an ApiException");
        } catch (const ApiException &e) {
            QCOMPARE(e.message(), QStringLiteral("Not paid yet."));
        }
    }
};

ZELQA_TEST(OrderRecordsTest);
#include "order_records_test.moc"
