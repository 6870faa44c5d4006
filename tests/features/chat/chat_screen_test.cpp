/*
 * Drives the real chat screen through its widgets while a fake server answers its requests. A
 * Fixture registers the first reply, shows the screen and offers shortcuts to the message list,
 * the status label, the notices and the recorded requests. The tests then swap the server's reply
 * and let the refresh timer, key presses or clicks trigger the next request. Since replies arrive
 * through the event loop, results are awaited with QTRY macros, while effects that must be
 * immediate are checked with plain ones. Covered are refreshing and scrolling, silent load
 * failures, sending text and attaching a file.
 */
#include "features/chat/chat_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/chat_composer.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Builds a chat reply with ids 1 to count, where even ids come from the admin. The minute uses
// only the last digit of the id, so message 12 gets "10:02" and times repeat in long lists.
Json conversation(int count, bool online = true)
{
    // Starting from an array keeps "messages" a list even for a count of 0; a default Json would
    // be null.
    Json messages = Json::array();
    for (int i = 1; i <= count; ++i) {
        messages.push_back({ { "id", i }, { "from_admin", i % 2 == 0 },
            { "body", "Message number " + std::to_string(i) },
            { "time", "10:0" + std::to_string(i % 10) } });
    }
    return { { "messages", messages }, { "support_online", online } };
}

struct Fixture
{
    explicit Fixture(FakeReply first)
    {
        // The reply is registered before the screen exists, so the very first load already finds
        // it.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/chat"), std::move(first));
        screen = std::make_unique<ChatScreen>();
        screen->resize(480, 600);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    }

    // Counts the GET requests recorded so far. Tests note the number and wait for it to grow,
    // which shows that the refresh timer has fired.
    [[nodiscard]] int loads() const
    {
        return int(app.server.requests(QStringLiteral("GET"), QStringLiteral("/chat")).size());
    }
    [[nodiscard]] QWidget *shownBody() const
    {
        return screen->findChild<QStackedWidget *>(QStringLiteral("chatBody"))->currentWidget();
    }
    [[nodiscard]] QWidget *list() const { return screen->list(); }
    [[nodiscard]] QString status() const
    {
        return screen->findChild<QLabel *>(QStringLiteral("chatStatusLabel"))->text();
    }
    // Collects the text of each notice below the screen; an empty list means that none is present.
    [[nodiscard]] QStringList notices() const
    {
        QStringList texts;
        for (const auto *label : screen->findChildren<QLabel *>(QStringLiteral("noticeText"))) {
            texts << label->text();
        }
        return texts;
    }
    [[nodiscard]] QPlainTextEdit *field() const { return screen->composer()->field(); }
    [[nodiscard]] QList<RecordedRequest> posts() const
    {
        return app.server.requests(QStringLiteral("POST"), QStringLiteral("/chat"));
    }

    // Members are destroyed in reverse order, so the screen goes away before the app whose
    // container and server it uses. Keep app declared first.
    TestApp app;
    std::unique_ptr<ChatScreen> screen;
};

} // namespace

class ChatScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refreshesAndJumpsToTheLastMessage()
    {
        Fixture f(FakeReply::json(conversation(40)));
        QTRY_COMPARE(f.screen->messages().size(), std::size_t(40));
        QCOMPARE(f.shownBody(), f.list());
        QCOMPARE(f.status(), QStringLiteral("Support online"));
        QScrollBar *bar = f.screen->list()->verticalScrollBar();
        // The check for a maximum above 0 matters: before the list is laid out, value and maximum
        // are both 0 and the comparison alone would pass.
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());

        // The member scrolls up; the next refresh, with one message more, goes back down.
        bar->setValue(0);
        // The new reply is set before the interval is shortened, so the refreshes that follow
        // bring 41 messages and the offline flag.
        f.app.server.on(QStringLiteral("GET"), QStringLiteral("/chat"),
            FakeReply::json(conversation(41, false)));
        f.screen->setRefreshInterval(100ms);
        QTRY_COMPARE(f.screen->messages().size(), std::size_t(41));
        QTRY_VERIFY(bar->value() == bar->maximum() && bar->value() > 0);
        QCOMPARE(f.status(), QStringLiteral("Support offline"));

        // Refreshes that bring nothing new still bring the end back into view.
        const int before = f.loads();
        bar->setValue(0);
        // The count shows that requests arrived, not that their replies were handled, so the
        // scroll position is awaited separately on the next line.
        QTRY_VERIFY(f.loads() >= before + 2);
        QTRY_VERIFY(bar->value() == bar->maximum());
    }

    void loadFailuresAreSilent()
    {
        Fixture f(FakeReply::json({ { "message", "Server error." } }, 500));
        // The first failure only ends the spinner.
        QTRY_VERIFY(!f.screen->isLoading());
        QCOMPARE(f.shownBody()->objectName(), QStringLiteral("chatEmpty"));

        // A short interval lets the timer retry after the failure, with no action by the member.
        f.screen->setRefreshInterval(50ms);
        f.app.server.on(
            QStringLiteral("GET"), QStringLiteral("/chat"), FakeReply::json(conversation(3)));
        QTRY_COMPARE(f.screen->messages().size(), std::size_t(3));

        // A reply without "messages" and a dropped connection leave the list as it was.
        f.app.server.on(QStringLiteral("GET"), QStringLiteral("/chat"),
            FakeReply::json({ { "support_online", true } }));
        int before = f.loads();
        QTRY_VERIFY(f.loads() >= before + 2);
        f.app.server.on(QStringLiteral("GET"), QStringLiteral("/chat"), FakeReply::dropped());
        before = f.loads();
        QTRY_VERIFY(f.loads() >= before + 2);
        QCOMPARE(f.screen->messages().size(), std::size_t(3));
        QCOMPARE(f.shownBody(), f.list());
        // None of the three failures, the 500, the reply without a list and the dropped
        // connection, has left a notice.
        QVERIFY(f.notices().isEmpty());
    }

    void sendsTrimmedTextAndRestoresItWhenRefused()
    {
        Fixture f(FakeReply::json(conversation(1)));
        QTRY_VERIFY(!f.screen->isLoading());

        // Only white space: nothing is sent and the field keeps it.
        QTest::keyClicks(f.field(), QStringLiteral("   "));
        QTest::keyClick(f.field(), Qt::Key_Return);
        QCOMPARE(f.field()->toPlainText(), QStringLiteral("   "));
        QVERIFY(f.posts().isEmpty());

        f.field()->clear();
        // The delay keeps the request in flight long enough to see the sending state before the
        // refusal arrives.
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/chat"),
            FakeReply::json({ { "message", "You are sending messages too fast." } }, 429)
                .after(150ms));
        QTest::keyClicks(f.field(), QStringLiteral("  Hello there  "));
        QTest::keyClick(f.field(), Qt::Key_Return);
        // Checked without waiting: the key press itself must start the send, empty the field and
        // disable the button.
        QVERIFY(f.screen->isSending());
        QCOMPARE(f.field()->toPlainText(), QString());
        QVERIFY(!f.screen->composer()->sendButton()->isEnabled());
        QTRY_VERIFY(!f.screen->isSending());
        QCOMPARE(f.posts().constLast().json(), (Json { { "body", "Hello there" } }));
        // The restored text is the trimmed one that was sent, not the typed text with its outer
        // spaces.
        QCOMPARE(f.field()->toPlainText(), QStringLiteral("Hello there"));
        QCOMPARE(f.notices(), QStringList { QStringLiteral("You are sending messages too fast.") });
        // The refused message was not added to the list.
        QCOMPARE(f.screen->messages().size(), std::size_t(1));

        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/chat"),
            FakeReply::json({ { "data", { { "id", 2 }, { "body", "Hello there" } } } }, 201));
        // Sends the restored text again without retyping it, this time with the button, so both
        // ways of sending are used.
        QTest::mouseClick(f.screen->composer()->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(f.screen->messages().size(), std::size_t(2));
        // The new entry carries the id from the server's reply.
        QCOMPARE(f.screen->messages().back().id, qint64(2));
        QCOMPARE(f.field()->toPlainText(), QString());
        QVERIFY(!f.screen->isSending());
    }

    void attachesAFileAndShowsTheServersVerdict()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("scan.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'p'));
        file.close();

        Fixture f(FakeReply::json(conversation(1)));
        QTRY_VERIFY(!f.screen->isLoading());
        // This reply holds a general message and one for the "file" field. The field's text is the
        // one expected in the notice further down.
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/chat"),
            FakeReply::json({ { "message", "The given data was invalid." },
                                { "errors", { { "file", { "The file must be an image." } } } } },
                422));
        QTest::keyClicks(f.field(), QStringLiteral(" My receipt "));

        // Walks the attach path once: attach button, image entry in the sheet, file chooser,
        // accept. The widgets are looked up by name in each run, because those of an earlier run
        // are gone by then.
        const auto pick = [&] {
            // The previous sheet and chooser go away on the next turn of the event loop.
            QTRY_VERIFY(
                !f.screen->window()->findChild<QFileDialog *>(QStringLiteral("chatFileChooser")));
            QTRY_VERIFY(!f.screen->window()->findChild<QWidget *>(QStringLiteral("attachSheet")));
            QTest::mouseClick(f.screen->composer()->attachButton(), Qt::LeftButton);
            QAbstractButton *photo = nullptr;
            // The assignment sits inside the polled expression, so photo holds the button as soon
            // as the sheet has created it. The second pair of parentheses marks the assignment as
            // intended.
            QTRY_VERIFY((photo = f.screen->window()->findChild<QAbstractButton *>(
                             QStringLiteral("attach:image"))));
            QTest::mouseClick(photo, Qt::LeftButton);
            QFileDialog *chooser = nullptr;
            QTRY_VERIFY((chooser
                = f.screen->window()->findChild<QFileDialog *>(QStringLiteral("chatFileChooser"))));
            // Typed, as a member would: selectFile() leaves a focused name field alone.
            chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(file.fileName());
            // accept() is virtual, so QFileDialog's own version still runs when called through the
            // base type.
            static_cast<QDialog *>(chooser)->accept(); // public on QDialog
        };

        pick();
        // isSending() is also false before the upload starts. Waiting for the recorded request
        // first keeps the next wait from passing too early.
        QTRY_COMPARE(int(f.posts().size()), 1);
        QTRY_VERIFY(!f.screen->isSending());
        const RecordedRequest sent = f.posts().constFirst();
        QCOMPARE(sent.part(QStringLiteral("type"))->content, QByteArray("image"));
        // The caption is sent trimmed: " My receipt " becomes "My receipt".
        QCOMPARE(sent.part(QStringLiteral("body"))->content, QByteArray("My receipt"));
        QCOMPARE(sent.part(QStringLiteral("file"))->fileName, QStringLiteral("scan.png"));
        QCOMPARE(f.notices(), QStringList { QStringLiteral("The file must be an image.") });
        // After a refused upload the field still holds the caption exactly as typed, spaces
        // included, whereas refused text comes back trimmed. The second pick() relies on it being
        // there.
        QCOMPARE(f.field()->toPlainText(), QStringLiteral(" My receipt "));

        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/chat"),
            FakeReply::json({ { "data",
                { { "id", 2 }, { "body", "My receipt" }, { "type", "image" },
                    { "has_file", true } } } }));
        pick();
        QTRY_COMPARE(f.screen->messages().size(), std::size_t(2));
        // The caption is cleared once the upload has succeeded.
        QCOMPARE(f.field()->toPlainText(), QString());
        QVERIFY(!f.screen->isSending());
    }
};

ZELQA_TEST(ChatScreenTest);
#include "chat_screen_test.moc"
