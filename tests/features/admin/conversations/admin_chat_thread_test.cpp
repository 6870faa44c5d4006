/*
 * Checks the chat thread screen, where polling and sending replies run side by side and must not
 * undo each other. The tests register the answers for conversation 7 before they build the screen,
 * since its first load starts in the constructor. A poll interval of one hour keeps the timer out
 * of the way, so that further loads happen when a test calls runNow(). The order of the shown
 * message ids then tells which answer the screen accepted.
 */
#include "core/poller.h"
#include "features/admin/conversations/admin_chat_thread_screen.h"
#include "features/admin/conversations/conversation_fixtures.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/chat_composer.h"

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <atomic>

namespace admin_chat_thread_test {

using std::chrono::hours;

// Both ends are included: messages(1, 2) holds "Message 1" and "Message 2". A first id above the
// last gives an empty list.
Json messages(qint64 first, qint64 last)
{
    Json list = Json::array();
    for (qint64 id = first; id <= last; ++id) {
        list.push_back({ { "id", id }, { "body", "Message " + std::to_string(id) } });
    }
    return { { "messages", list } };
}

// Takes the ids from the screen's messages, in their order, so a doubled or dropped message makes
// the comparison fail.
QList<qint64> idsOf(const AdminChatThreadScreen &screen)
{
    QList<qint64> ids;
    for (const ChatMessage &message : screen.messages()) {
        ids << message.id;
    }
    return ids;
}

class AdminChatThreadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aTickWhileALoadRunsIsSkipped()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat/7"),
            FakeReply::json(messages(1, 2)));
        AdminChatThreadScreen screen(7, QStringLiteral("Amina"), hours(1));
        QVERIFY(screen.poller()->isRunning());
        // The first load is still running here, so this tick must be skipped without a request of
        // its own.
        screen.poller()->runNow();
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1, 2 }));
        QCOMPARE(app.server.requestCount(), 1);
        // With the first load finished, the same call does send a request. This shows that a tick
        // is skipped only for as long as a load runs.
        screen.poller()->runNow();
        QTRY_COMPARE(app.server.requestCount(), 2);
    }

    void aLoadAskedBeforeAReplyIsDropped()
    {
        TestApp app;
        // Atomic because the handler blocks while the test goes on sending requests, so the two
        // run on different threads.
        std::atomic<int> gets { 0 };
        FakeServer &server = app.server;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat/7"),
            [&gets, &server](const RecordedRequest &) {
                // The second load answers only once the reply has been taken in.
                if (++gets == 2) {
                    // The four requests are the first load, the second load, the posted reply and
                    // the ping. The time limit keeps a failing test from hanging.
                    server.waitForRequests(4, std::chrono::seconds(10));
                }
                // The list holds message 1 in every load, so message 2 can reach the screen only
                // through the answer to the POST.
                return FakeReply::json(messages(1, 1));
            });
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/chat/7"),
            FakeReply::json(
                { { "data", { { "id", 2 }, { "from_admin", true }, { "body", "Hi" } } } }));
        // Exists to be the fourth request that releases the held load.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/ping"), FakeReply::json({}));
        AdminChatThreadScreen screen(7, QStringLiteral("Amina"), hours(1));
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1 }));

        screen.poller()->runNow(); // asks before the reply is stored
        screen.composer()->setText(QStringLiteral("Hi"));
        screen.send();
        // Message 2 is taken from the POST's answer while the second load is still held back.
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1, 2 }));
        runTask(app.api().get(QStringLiteral("/ping"))); // lets the older load answer
        // Once the poller is idle the old answer has arrived. It lists message 1 alone, and taking
        // it would have removed the reply just sent.
        QTRY_VERIFY(!screen.poller()->isRunning());
        QCOMPARE(idsOf(screen), (QList<qint64> { 1, 2 }));

        screen.poller()->runNow(); // a load asked afterwards is the server's word again
        QTRY_VERIFY(!screen.poller()->isRunning());
        // The screen does not cling to the sent reply: a load that started after it replaces the
        // list, even when the message is missing there.
        QCOMPARE(idsOf(screen), (QList<qint64> { 1 }));
    }

    void aFailedFirstLoadSaysWhyUntilOneWorks()
    {
        TestApp app;
        std::atomic<int> gets { 0 };
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat/7"),
            [&gets](const RecordedRequest &) {
                // Fails the first load with a message of its own, which the screen has to show
                // word for word, and lets later ones succeed.
                return ++gets == 1 ? FakeReply::json({ { "message", "Chat is resting." } }, 404)
                                   : FakeReply::json(messages(1, 1));
            });
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat"),
            FakeReply::json({ { "data", Json::array() } }));
        AdminChatThreadScreen screen(7, QStringLiteral("Amina"), hours(1));
        screen.show();
        QTRY_VERIFY(!screen.isLoading());
        QTRY_COMPARE(screen.emptyLabel()->text(), QStringLiteral("Chat is resting."));
        QVERIFY(screen.emptyLabel()->isVisible());
        // A failed load must leave the timer running, or the screen could not recover on a later
        // tick.
        QVERIFY(screen.poller()->isTimerActive());

        screen.poller()->runNow();
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1 }));
        QVERIFY(screen.list()->isVisible());
    }

    void aFailedReplyGoesBackIntoTheComposer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("notice");

        QTest::newRow("refused") << 422 << Json { { "message", "The body is too long." } }
                                 << "The body is too long.";
        // The status is a success, but "data" is a string where a message object is expected. The
        // user gets the general notice, as the server gave no reason.
        QTest::newRow("a reply of the wrong shape")
            << 200 << Json { { "data", "stored" } } << "Something went wrong. Please try again.";
    }

    void aFailedReplyGoesBackIntoTheComposer()
    {
        QFETCH(int, status);
        QFETCH(Json, reply);
        QFETCH(QString, notice);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat/7"),
            FakeReply::json(messages(1, 1)));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/chat/7"),
            FakeReply::json(reply, status));
        AdminChatThreadScreen screen(7, QStringLiteral("Amina"), hours(1));
        screen.show();
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1 }));

        screen.composer()->setText(QStringLiteral("  Your order is on its way  "));
        screen.send();
        QVERIFY(screen.isSending());
        // The text leaves the composer as soon as it is sent, before the outcome is known.
        QCOMPARE(screen.composer()->text(), QString());
        screen.send(); // nothing while one is on its way
        QTRY_VERIFY(!screen.isSending());
        // The text comes back without its outer blanks, in the form in which it was sent.
        QCOMPARE(screen.composer()->text(), QStringLiteral("Your order is on its way"));
        // Comparing the whole list also proves that the failure is reported exactly once.
        QCOMPARE(conversation_fixtures::notices(&screen), QStringList { notice });
        QCOMPARE(idsOf(screen), (QList<qint64> { 1 }));
        // One POST for two calls of send() shows that the second did nothing.
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/admin/chat/7")).size(), 1);
    }

    void followsTheEndOnlyWhenNewsCameOrItWasThere()
    {
        TestApp app;
        std::atomic<int> last { 30 };
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat/7"),
            [&last](const RecordedRequest &) { return FakeReply::json(messages(1, last)); });
        AdminChatThreadScreen screen(7, QStringLiteral("Amina"), hours(1));
        screen.resize(420, 500);
        screen.show();
        QScrollBar *bar = screen.list()->verticalScrollBar();
        // Checks that 30 messages overflow the small window, without which the scrolling checks
        // below would prove nothing, and that the thread opens at its end.
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());

        bar->setValue(0); // reading older messages
        screen.poller()->runNow();
        QTRY_VERIFY(!screen.poller()->isRunning());
        // Gives events that are still queued a turn, so a late jump to the end would show up in
        // the next line.
        QTest::qWait(0);
        QCOMPARE(bar->value(), 0);

        // The earlier poll brought the same 30 messages and left the position alone. One more
        // message makes the list follow to the end, even though the reader is at the top.
        last = 31; // a new message
        screen.poller()->runNow();
        QTRY_COMPARE(screen.messages().size(), 31u);
        QTRY_VERIFY(bar->value() > 0 && bar->value() == bar->maximum());
    }
};

ZELQA_TEST(AdminChatThreadTest);

} // namespace admin_chat_thread_test
#include "admin_chat_thread_test.moc"
