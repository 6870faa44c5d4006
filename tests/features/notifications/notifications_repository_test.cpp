/*
 * Pins down how notification JSON becomes records and which requests the repository sends. The two
 * table tests feed JSON text to AppNotification::fromJson and NotificationList::fromJson and
 * expect either the given fields or a JsonParseError. The endpoint test runs the repository's
 * tasks one at a time against the fake server and inspects the last recorded request after each.
 */
#include "core/json.h"
#include "data/member/notifications_repository.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// The text must be well-formed JSON, since the tables test how fromJson reads a parsed value and
// not how broken text is handled.
Json parse(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

} // namespace

class NotificationsRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notificationRecord_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("createdAgo"); // "-": none
        QTest::addColumn<qint64>("orderId"); // -1: none

        QTest::newRow("all keys") << QByteArray(R"({"id":"n-1","type":"order","message":"Paid",
            "read":true,"created_ago":"2 hours ago","order_id":41})")
                                  << false << "n-1"
                                  << "order"
                                  << "Paid" << true << "2 hours ago" << qint64(41);
        // A numeric id is kept as text. This row also fixes the defaults: type "notification",
        // empty message, unread, and neither age nor order.
        QTest::newRow("number id, defaults") << QByteArray(R"({"id":17})") << false << "17"
                                             << "notification"
                                             << "" << false << "-" << qint64(-1);
        QTest::newRow("nulls are missing")
            << QByteArray(R"({"id":2,"type":null,"message":null,"read":null,
                "created_ago":null,"order_id":null})")
            << false << "2"
            << "notification"
            << "" << false << "-" << qint64(-1);
        // The id keeps the form of a real number, so 5.0 gives "5.0" and is a different id from
        // "5".
        QTest::newRow("whole real id") << QByteArray(R"({"id":5.0})") << false << "5.0"
                                       << "notification"
                                       << "" << false << "-" << qint64(-1);
        // The fraction is cut off, not rounded: 41.9 gives 41, not 42.
        QTest::newRow("real order id truncated")
            << QByteArray(R"({"id":1,"order_id":41.9})") << false << "1"
            << "notification"
            << "" << false << "-" << qint64(41);
        // Only a JSON true marks a notification as read. The number 1 here and the text "true" in
        // the next row give false without an error, while a wrong kind of type or message throws.
        QTest::newRow("read only for true") << QByteArray(R"({"id":3,"read":1})") << false << "3"
                                            << "notification"
                                            << "" << false << "-" << qint64(-1);
        QTest::newRow("read text") << QByteArray(R"({"id":3,"read":"true"})") << false << "3"
                                   << "notification"
                                   << "" << false << "-" << qint64(-1);

        // A data row needs a value for each column, so the ones after `true` are only fillers; the
        // test returns before it fetches them.
        const auto failing = [](const char *name, const char *json) {
            QTest::newRow(name) << QByteArray(json) << true << ""
                                << ""
                                << "" << false << "" << qint64(0);
        };
        failing("no id", R"({"message":"x"})");
        // Null counts as missing for id as well, but id has no default, so both cases fail.
        failing("null id", R"({"id":null})");
        failing("type of another kind", R"({"id":1,"type":3})");
        failing("message of another kind", R"({"id":1,"message":["x"]})");
        failing("created_ago of another kind", R"({"id":1,"created_ago":5})");
        // Text isn't converted to a number, even when it holds one.
        failing("order_id of another kind", R"({"id":1,"order_id":"41"})");
        // Parsed text stays an array; only a C++ initializer list of this kind of pair would be
        // taken for an object.
        failing("not an object", R"(["id",1])");
    }

    void notificationRecord()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        if (fails) {
            // The cast discards the result on purpose, as only the exception matters here.
            QVERIFY_THROWS_EXCEPTION(JsonParseError, (void)AppNotification::fromJson(parse(json)));
            return;
        }
        QFETCH(QString, id);
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(bool, read);
        QFETCH(QString, createdAgo);
        QFETCH(qint64, orderId);
        const AppNotification n = AppNotification::fromJson(parse(json));
        QCOMPARE(n.id, id);
        QCOMPARE(n.type, type);
        QCOMPARE(n.message, message);
        QCOMPARE(n.read, read);
        // "-" and, in the next check, a negative order id are the tables' signs for "no value",
        // because a column holds a plain type and not an optional.
        QCOMPARE(
            n.createdAgo, createdAgo == u"-" ? std::nullopt : std::optional<QString>(createdAgo));
        QCOMPARE(n.orderId, orderId < 0 ? std::nullopt : std::optional<qint64>(orderId));
    }

    void list_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("unread");

        // The server's count, not a count of the unread rows.
        QTest::newRow("count from meta") << QByteArray(R"({"data":[{"id":1},{"id":2},{"id":3},
            {"id":4},{"id":5}],"meta":{"unread":3}})")
                                         << false << 5 << qint64(3);
        QTest::newRow("real count truncated")
            << QByteArray(R"({"data":[],"meta":{"unread":2.7}})") << false << 0 << qint64(2);
        // A count that can't be read falls back to 0 and the list still loads. The same goes for a
        // meta that is missing or not an object, while a bad data key further down makes the whole
        // reply fail.
        QTest::newRow("text count")
            << QByteArray(R"({"data":[],"meta":{"unread":"3"}})") << false << 0 << qint64(0);
        QTest::newRow("meta not an object")
            << QByteArray(R"({"data":[],"meta":[3]})") << false << 0 << qint64(0);
        QTest::newRow("no meta") << QByteArray(R"({"data":[{"id":1}]})") << false << 1 << qint64(0);
        QTest::newRow("no data") << QByteArray(R"({"meta":{"unread":1}})") << true << 0
                                 << qint64(0);
        QTest::newRow("data not a list")
            << QByteArray(R"({"data":{"id":1}})") << true << 0 << qint64(0);
        // One bad element fails the whole list; it is not skipped, although the element before it
        // is valid.
        QTest::newRow("element not an object")
            << QByteArray(R"({"data":[{"id":1},7]})") << true << 0 << qint64(0);
        QTest::newRow("element without id")
            << QByteArray(R"({"data":[{"message":"x"}]})") << true << 0 << qint64(0);
    }

    void list()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        QFETCH(int, rows);
        QFETCH(qint64, unread);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(JsonParseError, (void)NotificationList::fromJson(parse(json)));
            return;
        }
        const NotificationList list = NotificationList::fromJson(parse(json));
        // The cast gives both sides the same type, which QCOMPARE needs.
        QCOMPARE(int(list.items.size()), rows);
        QCOMPARE(list.unread, unread);
    }

    void endpoints()
    {
        TestApp app;
        // The ids run 2, 1, so a list sorted by id would fail the order check below. The reply has
        // no meta, which is allowed.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/notifications"),
            FakeReply::json(
                { { "data", { { { "id", 2 }, { "message", "b" } }, { { "id", 1 } } } } }));
        // One handler answers each POST below this prefix, both the single mark-read calls and
        // read-all, so the checks below tell them apart by the recorded path.
        app.server.onPrefix(
            QStringLiteral("POST"), QStringLiteral("/notifications/"), [](const RecordedRequest &) {
                return FakeReply::json({ { "message", "ok" } });
            });
        auto &repository = app.container.read(notificationsRepositoryProvider);

        // runTask hands back the finished task's result, so lastRequest then describes this call
        // and not one still under way.
        const NotificationList list = runTask(repository.list());
        QCOMPARE(list.items.at(0).message, QStringLiteral("b")); // the server's order
        QCOMPARE(list.items.at(1).id, QStringLiteral("1"));
        QVERIFY(app.server.lastRequest().rawQuery.isEmpty());

        runTask(repository.markRead(QStringLiteral("17")));
        QCOMPARE(app.server.lastRequest().method, QStringLiteral("POST"));
        QCOMPARE(app.server.lastRequest().path, QStringLiteral("/notifications/17/read"));
        QVERIFY(app.server.lastRequest().body.isEmpty());

        // An id is one path segment, whatever it holds.
        runTask(repository.markRead(QStringLiteral("a/../b")));
        // The raw path is compared because the encoding is the point. Sent as it is, "a/../b"
        // would add segments, and resolving the dots would turn the path into
        // /notifications/b/read, another notification; with each slash as %2F it stays one
        // segment.
        QCOMPARE(
            app.server.lastRequest().rawPath, QStringLiteral("/api/notifications/a%2F..%2Fb/read"));

        runTask(repository.markAllRead());
        QCOMPARE(app.server.lastRequest().method, QStringLiteral("POST"));
        QCOMPARE(app.server.lastRequest().path, QStringLiteral("/notifications/read-all"));
        QVERIFY(app.server.lastRequest().body.isEmpty());
    }
};

ZELQA_TEST(NotificationsRepositoryTest);
#include "notifications_repository_test.moc"
