/*
 * Checks how chat JSON becomes ChatMessage and ChatState values, with no server involved. Each
 * test slot is paired with a _data twin: the twin declares typed columns and fills the rows, and
 * QtTest runs the slot once per row, where the columns are fetched by name. One pair covers
 * messages that parse, one covers messages that must throw JsonParseError, and one covers the
 * whole reply with its list and online flag. Absent texts are compared through a marker string, so
 * a plain QString column can describe both a text and the lack of one.
 */
#include "core/json.h"
#include "data/member/chat_repository.h"
#include "models/member/chat_message.h"
#include "support/test_registry.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {
// Stands for an empty optional in the expected columns. It has to differ from "", because an empty
// body is a value of its own here.
const QString kNone = QStringLiteral("<none>");

QString shown(const std::optional<QString> &value)
{
    return value.value_or(kNone);
}
} // namespace

class ChatMessageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parses_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("fromAdmin");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QString>("fileName");

        // The extra key matches no column, so this row also shows that unknown keys do not stop
        // the parse.
        QTest::newRow("full") << QByteArray(R"({"id":7,"from_admin":true,"body":"Hi","time":"10:02",
            "type":"image","has_file":true,"file_name":"a b.png","extra":[1]})")
                              << qint64(7) << true << "Hi"
                              << "10:02"
                              << "image" << true << "a b.png";
        // Only the id is required. Flags fall back to false, the type to "text", and the other
        // texts to no value.
        QTest::newRow("only an id") << QByteArray(R"({"id":1})") << qint64(1) << false << kNone
                                    << kNone << "text" << false << kNone;
        // An explicit null gives the same defaults as a missing key, except for the id, which the
        // rejects rows cover.
        QTest::newRow("nulls") << QByteArray(R"({"id":2,"from_admin":null,"body":null,
            "time":null,"type":null,"has_file":null,"file_name":null})")
                               << qint64(2) << false << kNone << kNone << "text" << false << kNone;
        // The fraction is cut off, not rounded: 9.9 gives 9, not 10.
        QTest::newRow("real id truncated") << QByteArray(R"({"id":9.9})") << qint64(9) << false
                                           << kNone << kNone << "text" << false << kNone;
        // Only a JSON true sets a flag. The number 1 and the string "true" read as false and raise
        // no error, unlike a text field of the wrong type.
        QTest::newRow("flags only for true")
            << QByteArray(R"({"id":3,"from_admin":1,"has_file":"true"})") << qint64(3) << false
            << kNone << kNone << "text" << false << kNone;
        QTest::newRow("empty body kept")
            << QByteArray(R"({"id":4,"body":"","type":"voice"})") << qint64(4) << false << ""
            << kNone << "voice" << false << kNone;
    }

    void parses()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        QFETCH(bool, fromAdmin);
        QFETCH(QString, body);
        QFETCH(QString, time);
        QFETCH(QString, type);
        QFETCH(bool, hasFile);
        QFETCH(QString, fileName);

        const auto message = ChatMessage::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(message.id, id);
        QCOMPARE(message.fromAdmin, fromAdmin);
        QCOMPARE(shown(message.body), body);
        QCOMPARE(shown(message.time), time);
        QCOMPARE(message.type, type);
        QCOMPARE(message.hasFile, hasFile);
        QCOMPARE(shown(message.fileName), fileName);
    }

    void rejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no id") << QByteArray(R"({"body":"x"})");
        QTest::newRow("null id") << QByteArray(R"({"id":null})");
        // Digits in a string are not converted to a number.
        QTest::newRow("text id") << QByteArray(R"({"id":"5"})");
        QTest::newRow("number body") << QByteArray(R"({"id":1,"body":5})");
        QTest::newRow("number time") << QByteArray(R"({"id":1,"time":1700000000})");
        QTest::newRow("list type") << QByteArray(R"({"id":1,"type":[]})");
        QTest::newRow("number file name") << QByteArray(R"({"id":1,"file_name":3})");
        // A list is refused even though its one element would parse as a message.
        QTest::newRow("not an object") << QByteArray(R"([{"id":1}])");
    }

    void rejects()
    {
        QFETCH(QByteArray, json);
        // Each row is well-formed JSON, so the parse succeeds and the exception has to come from
        // fromJson.
        QVERIFY_THROWS_EXCEPTION(
            JsonParseError, ChatMessage::fromJson(Json::parse(json.toStdString())));
    }

    void conversation_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count"); // -1: the load fails
        QTest::addColumn<bool>("online");

        // The ids run 5, then 2, so sorting by id would fail this row.
        QTest::newRow("in reply order") << QByteArray(R"({"messages":[{"id":5},{"id":2}],
            "support_online":true})") << 2
                                        << true;
        QTest::newRow("empty") << QByteArray(R"({"messages":[]})") << 0 << false;
        QTest::newRow("online as 1")
            << QByteArray(R"({"messages":[],"support_online":1})") << 0 << false;
        // The online column is a mere filler in rows with count -1, because the slot returns
        // before comparing it.
        QTest::newRow("no messages") << QByteArray(R"({"support_online":true})") << -1 << false;
        QTest::newRow("null messages") << QByteArray(R"({"messages":null})") << -1 << false;
        QTest::newRow("messages an object")
            << QByteArray(R"({"messages":{"id":1}})") << -1 << false;
        // One bad element fails the whole load; it is not skipped to keep the good message before
        // it.
        QTest::newRow("a message without id")
            << QByteArray(R"({"messages":[{"id":1},{}]})") << -1 << false;
        // The list must sit at the top level, so a "data" wrapper counts as a missing list.
        QTest::newRow("wrapped in data")
            << QByteArray(R"({"data":{"messages":[]}})") << -1 << false;
    }

    void conversation()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        QFETCH(bool, online);
        const Json reply = Json::parse(json.toStdString());
        if (count < 0) {
            QVERIFY_THROWS_EXCEPTION(JsonParseError, ChatState::fromJson(reply));
            return;
        }
        const ChatState state = ChatState::fromJson(reply);
        QCOMPARE(int(state.messages.size()), count);
        QCOMPARE(state.supportOnline, online);
        // Only the "in reply order" row has two messages, so its ids can be written out here.
        if (count == 2) {
            QCOMPARE(state.messages[0].id, qint64(5));
            QCOMPARE(state.messages[1].id, qint64(2));
        }
    }
};

ZELQA_TEST(ChatMessageTest);
#include "chat_message_test.moc"
