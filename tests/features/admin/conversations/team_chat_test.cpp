/*
 * Drives the team chat screens against the fake server in TestApp and checks both what the screens
 * hold and which requests were sent. A conversation test scripts its replies first, then builds
 * the screen, whose first fetch starts by itself; with a poll interval of one hour, later fetches
 * come from the test calling runNow. Replies arrive asynchronously, so a QTRY macro waits for the
 * state that marks an answer as applied, and plain comparisons follow it. Handlers whose answer
 * changes from call to call pick it by a counter.
 */
#include "core/poller.h"
#include "features/admin/team_chat/team_chat_row.h"
#include "features/admin/team_chat/team_chat_screen.h"
#include "features/admin/team_chat/team_conversation_screen.h"
#include "features/admin/team_chat/team_group_dialog.h"
#include "features/admin/team_chat/team_images.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/chat_composer.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/prompt_dialog.h"
#include "widgets/quib/quib_button.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

namespace team_chat_test {

using std::chrono::hours;

// The 3 in the path is the chat id, so a conversation screen must be built with 3 to get these
// replies.
const QString kMessages = QStringLiteral("/admin/team-chat/3/messages");

// The body follows from the id: message(4) reads "Note 4", the same text the sending test types
// into the composer.
Json message(qint64 id, bool mine = false)
{
    return { { "id", id }, { "mine", mine }, { "body", "Note " + std::to_string(id) } };
}

// Puts the list into the shape of a conversation reply. The name ends up as the screen's title
// once the first fetch is in.
FakeReply fetched(Json list, const char *name = "Rehema")
{
    return FakeReply::json({ { "data", { { "name", name }, { "messages", std::move(list) } } } });
}

// Keeps the order in which the screen holds its messages, so a comparison checks position and
// duplicates as well as presence.
QList<qint64> idsOf(const TeamConversationScreen &screen)
{
    QList<qint64> ids;
    for (const TeamMessage &shown : screen.messages()) {
        ids << shown.id;
    }
    return ids;
}

// Gives one entry per message fetch, with "-" for a fetch sent without `after`. A first fetch
// followed by a poll from message 2 reads "-", "2".
QStringList afters(const TestApp &app)
{
    QStringList sent;
    for (const RecordedRequest &request : app.server.requests(QStringLiteral("GET"), kMessages)) {
        const QStringList values = request.queryValues(QStringLiteral("after"));
        sent << (values.isEmpty() ? QStringLiteral("-") : values.first());
    }
    return sent;
}

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, so the two names must stay in step.
class TeamChatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sending message 4 must not move the mark that polls start from. With 1 and 2 fetched, the
    // poll asks for what comes after 2 and so still gets 3; starting after 4 would lose it. The
    // reply also repeats 4, which has to stay single.
    void aColleaguesEarlierMessageLandsBeforeOnesOwn()
    {
        TestApp app;
        std::atomic<int> fetches { 0 };
        app.server.on(QStringLiteral("GET"), kMessages, [&fetches](const RecordedRequest &) {
            // The second fetch brings a colleague's message written before one's own, and
            // one's own again.
            return ++fetches == 1 ? fetched({ message(1), message(2) })
                                  : fetched({ message(3), message(4, true) });
        });
        app.server.on(
            QStringLiteral("POST"), kMessages, FakeReply::json({ { "data", message(4, true) } }));
        // The long interval keeps the timer out of the test, so the second fetch is the one
        // started by runNow below.
        TeamConversationScreen screen(3, hours(1));
        // Read before the event loop has run, so the reply cannot have brought the name yet and
        // the default title still shows.
        QCOMPARE(screen.title(), QStringLiteral("Chat"));
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1, 2 }));
        QCOMPARE(screen.title(), QStringLiteral("Rehema"));

        screen.composer()->setText(QStringLiteral("Note 4"));
        screen.sendText();
        // Message 4 can only come from the POST reply here, since the handler hands it out no
        // earlier than the second fetch.
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1, 2, 4 }));
        QCOMPARE(screen.composer()->text(), QString());
        QCOMPARE(
            app.server.lastRequest().json(), (Json { { "type", "text" }, { "body", "Note 4" } }));
        QCOMPARE(screen.fetchedUpTo(), std::optional<qint64>(2)); // one's own does not count

        screen.poller()->runNow();
        // Message 3 is placed by id between 2 and 4 although it arrived after 4.
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1, 2, 3, 4 }));
        QCOMPARE(afters(app), (QStringList { "-", "2" }));
        // Now that a fetch has brought message 4 itself, it does count, even though it is one's
        // own.
        QCOMPARE(screen.fetchedUpTo(), std::optional<qint64>(4));
    }

    // Once a picture is ready, neither another poll, a repaint nor a direct request may load its
    // file again.
    void aPictureIsFetchedOncePerMessage()
    {
        TestApp app;
        // The brace depth matters: the innermost pairs form one object, and the level around them
        // makes it a list with a single message.
        app.server.on(QStringLiteral("GET"), kMessages,
            fetched({ { { "id", 5 }, { "type", "image" }, { "has_file", true } } }));
        app.server.on(QStringLiteral("GET"), kMessages + QStringLiteral("/5/file"),
            FakeReply::raw(pngBytes({ 40, 30 }), "image/png"));
        TeamConversationScreen screen(3, hours(1));
        // The screen is shown at a real size so that its list gets painted. The test itself calls
        // request only after the picture is ready, so the first load has to come from the screen.
        screen.resize(500, 500);
        screen.show();
        QTRY_COMPARE(screen.images()->state(5), TeamImages::State::ready);
        QCOMPARE(screen.images()->image(5).size(), QSize(40, 30));

        screen.poller()->runNow();
        // The poll brings message 5 a second time. Waiting for its end makes sure the repaint
        // works on the list as it is after that reply.
        QTRY_VERIFY(!screen.poller()->isRunning());
        screen.list()->viewport()->repaint();
        screen.images()->request(5);
        // Gives the event loop a turn, so that a request started by the repaint or by the call
        // above has a chance to show in the count.
        QTest::qWait(0);
        QCOMPARE(app.server.requests(QStringLiteral("GET"), kMessages + QStringLiteral("/5/file"))
                     .size(),
            1);
    }

    // The file handler answers 503 once and then sends the picture. The failure has to last
    // through repaints, or a broken picture would be asked for at each paint; the next poll is
    // what allows another try.
    void aFailedPictureIsAskedForAgainOnTheNextPoll()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), kMessages,
            fetched({ { { "id", 5 }, { "type", "image" }, { "has_file", true } } }));
        std::atomic<int> asked { 0 };
        const QByteArray picture = pngBytes({ 40, 30 });
        app.server.on(QStringLiteral("GET"), kMessages + QStringLiteral("/5/file"),
            [&asked, picture](const RecordedRequest &) {
                return ++asked == 1 ? FakeReply::json({ { "message", "Busy" } }, 503)
                                    : FakeReply::raw(picture, "image/png");
            });
        TeamConversationScreen screen(3, hours(1));
        screen.resize(500, 500);
        screen.show();
        QTRY_COMPARE(screen.images()->state(5), TeamImages::State::failed);
        QVERIFY(screen.images()->isWaiting()); // its box keeps the spinner
        // Painting again does not ask again before the next poll.
        screen.list()->viewport()->repaint();
        QTest::qWait(0);
        QCOMPARE(asked.load(), 1);

        screen.poller()->runNow();
        // The count of 2 below shows that the poll led to exactly one more try.
        QTRY_COMPARE(screen.images()->state(5), TeamImages::State::ready);
        QCOMPARE(asked.load(), 2);
        QVERIFY(!screen.images()->isWaiting());
    }

    // The three fetches are refused, answered and refused in turn. An error takes the place of the
    // list only while nothing has been loaded; after that the messages stay up.
    void aFailedFirstFetchShowsItsMessageUntilAFetchSucceeds()
    {
        TestApp app;
        std::atomic<int> fetches { 0 };
        app.server.on(QStringLiteral("GET"), kMessages, [&fetches](const RecordedRequest &) {
            // The number is taken once per call because it is used twice below; reading the
            // counter again could give the number of another call.
            const int now = ++fetches;
            if (now == 2) {
                return fetched({ message(1) });
            }
            // Fetches 1 and 3 carry different texts, so the message checked below is known to come
            // from the first.
            return FakeReply::json(
                { { "message", now == 1 ? "Chat is resting." : "Later." } }, 403);
        });
        TeamConversationScreen screen(3, hours(1));
        QTRY_COMPARE(screen.status()->shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(screen.status()->errorText(), QStringLiteral("Chat is resting."));

        screen.poller()->runNow();
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1 }));
        QCOMPARE(screen.status()->shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen.status()->body(), screen.list());

        // Once loaded, a failed poll changes nothing on screen.
        screen.poller()->runNow();
        // The counter shows that the third request was made, and the idle poller that its refusal
        // has been dealt with. Checked any earlier, the view would still show data whatever a
        // failure does to it.
        QTRY_COMPARE(fetches.load(), 3);
        QTRY_VERIFY(!screen.poller()->isRunning());
        QCOMPARE(screen.status()->shown(), AsyncValueViewBase::Shown::data);
    }

    // A picture of 2400 x 600 goes out at 1800 x 450: the width is brought down to 1800, a factor
    // of 0.75, and 600 x 0.75 = 450 keeps the proportions. The file keeps its name.
    void aPictureGoesOutScaledAsTypeAndFile()
    {
        QTemporaryDir dir;
        const QString path = writeImage(dir, QStringLiteral("wide.png"), 2400, 600);
        QVERIFY(!path.isEmpty());
        TestApp app;
        // The fetched list is empty, so message 9 can only have come from the reply to the upload.
        app.server.on(QStringLiteral("GET"), kMessages, fetched(Json::array()));
        app.server.on(QStringLiteral("POST"), kMessages,
            FakeReply::json({ { "data",
                { { "id", 9 }, { "mine", true }, { "type", "image" }, { "has_file", true } } } }));
        TeamConversationScreen screen(3, hours(1));
        // Stands in for the file dialog, which would wait for a user, and yields the path at once.
        screen.setPictureChooser([path](QWidget *) -> QCoro::Task<QString> { co_return path; });
        screen.sendImage();
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 9 }));
        const RecordedRequest sent = app.server.lastRequest();
        QCOMPARE(sent.part(QStringLiteral("type"))->content, QByteArray("image"));
        const RecordedRequest::Part *file = sent.part(QStringLiteral("file"));
        // A failed QVERIFY leaves the slot, so the lines below do not dereference a null part.
        QVERIFY(file);
        QCOMPARE(file->fileName, QStringLiteral("wide.png"));
        QCOMPARE(QImage::fromData(file->content).size(), QSize(1800, 450));
        // Waited for on its own, as the message may be listed before the sending flag is cleared.
        QTRY_VERIFY(!screen.isSending());
    }

    // Being one's own and not deleted is the condition for both actions; `editable` then decides
    // about Edit alone. The last two rows set it to true to show that it gives nothing on a
    // deleted message or a colleague's.
    void ownMessagesOfferTheirActions_data()
    {
        QTest::addColumn<bool>("mine");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("actions");

        QTest::newRow("own, editable") << true << true << false << QStringList { "Edit", "Delete" };
        QTest::newRow("own, too old to edit") << true << false << false << QStringList { "Delete" };
        QTest::newRow("own, deleted") << true << true << true << QStringList {};
        QTest::newRow("a colleague's") << false << true << false << QStringList {};
    }

    // actionsFor depends only on the message and is called without a screen, so this test needs no
    // server.
    void ownMessagesOfferTheirActions()
    {
        QFETCH(bool, mine);
        QFETCH(bool, editable);
        QFETCH(bool, deleted);
        QFETCH(QStringList, actions);
        const TeamMessage message {
            .id = 1, .mine = mine, .editable = editable, .deleted = deleted
        };
        QCOMPARE(TeamConversationScreen::actionsFor(message), actions);
    }

    // The replies to PUT and DELETE carry the whole message, which replaces the one with its id
    // where it stands. A deleted message stays in the list, marked as deleted, so the ids remain
    // 1, 2.
    void editAndDeletePutTheServersVersionInPlace()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), kMessages, fetched({ message(1, true), message(2) }));
        app.server.on(QStringLiteral("PUT"), kMessages + QStringLiteral("/1"),
            FakeReply::json({ { "data",
                { { "id", 1 }, { "mine", true }, { "body", "Fixed" }, { "edited", true } } } }));
        app.server.on(QStringLiteral("DELETE"), kMessages + QStringLiteral("/1"),
            FakeReply::json(
                { { "data", { { "id", 1 }, { "mine", true }, { "deleted", true } } } }));
        TeamConversationScreen screen(3, hours(1));
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1, 2 }));

        // A blank text must send nothing, which the single PUT counted at the end confirms. The
        // next call's text goes out trimmed, as "Fixed".
        screen.editMessage(1, QStringLiteral("   "));
        screen.editMessage(1, QStringLiteral(" Fixed "));
        // The edit has to be finished before the delete starts, because the next line takes the
        // PUT to be the last request.
        QTRY_VERIFY(screen.messages().front().edited);
        QCOMPARE(app.server.lastRequest().json(), (Json { { "body", "Fixed" } }));
        screen.deleteMessage(1);
        QTRY_VERIFY(screen.messages().front().deleted);
        QCOMPARE(idsOf(screen), (QList<qint64> { 1, 2 }));
        QCOMPARE(
            app.server.requests(QStringLiteral("PUT"), kMessages + QStringLiteral("/1")).size(), 1);
    }

    // Both rows share the refused first try and differ in the button pressed in the second prompt.
    void editRefusedOpensAgainWithTheEditedText_data()
    {
        QTest::addColumn<bool>("savedAfter"); // saved on the second try, else cancelled

        QTest::newRow("refused, then saved") << true;
        QTest::newRow("refused, then cancelled") << false;
    }

    // A refused edit must not cost the user the typed text. The prompt comes back with it exactly
    // as typed, outer spaces included, while the request carries the trimmed form; the line break
    // inside survives in both.
    void editRefusedOpensAgainWithTheEditedText()
    {
        QFETCH(bool, savedAfter);

        TestApp app;
        app.server.on(QStringLiteral("GET"), kMessages, fetched({ message(1, true) }));
        std::atomic<int> puts = 0;
        app.server.on(QStringLiteral("PUT"), kMessages + QStringLiteral("/1"),
            [&puts](const RecordedRequest &) {
                if (++puts == 1) {
                    return FakeReply::json({ { "message", "Try again later." } }, 503);
                }
                return FakeReply::json({ { "data",
                    { { "id", 1 }, { "mine", true }, { "body", "Fixed\nnow" },
                        { "edited", true } } } });
            });
        TeamConversationScreen screen(3, hours(1));
        screen.resize(600, 600);
        screen.show();
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 1 }));
        // The task covers the whole edit, including the prompt that opens after a refusal, so it
        // is kept and checked for its end further down.
        auto editing = screen.askEdit(1, QStringLiteral("Note 1"));

        // Looks the field up anew on each call and returns null while no prompt is visible. A
        // closed prompt may still be a child of the screen, so hidden ones are passed over.
        const auto field = [&screen]() -> FormField * {
            for (auto *dialog : screen.findChildren<PromptDialog *>()) {
                if (dialog->isVisible()) {
                    return dialog->findChild<FormField *>(QStringLiteral("promptField"));
                }
            }
            return nullptr;
        };
        QTRY_VERIFY(field());
        // Guarded: the next prompt's field may take the freed one's address.
        QPointer<FormField> first = field();
        QCOMPARE(first->text(), QStringLiteral("Note 1"));
        QVERIFY(first->textArea()); // one to five lines
        first->setText(QStringLiteral(" Fixed\nnow "));
        QTest::mouseClick(first->window()->findChild<QuibButton *>(QStringLiteral("promptConfirm")),
            Qt::LeftButton);

        // Both halves are needed: once the first field is destroyed, the guarded pointer reads
        // null, and "no prompt" would otherwise compare as equal to it or be taken for the new
        // one.
        QTRY_VERIFY(field() && field() != first.data());
        QCOMPARE(field()->text(), QStringLiteral(" Fixed\nnow "));
        QCOMPARE(puts.load(), 1);
        QCOMPARE(app.server.lastRequest().json(), (Json { { "body", "Fixed\nnow" } }));
        QVERIFY(!screen.messages().front().edited);

        QTest::mouseClick(
            field()->window()->findChild<QuibButton *>(
                savedAfter ? QStringLiteral("promptConfirm") : QStringLiteral("promptCancel")),
            Qt::LeftButton);
        // Only the answer to the second prompt ends the task. Saving makes a second PUT;
        // cancelling leaves the count at 1 and the message unedited.
        QTRY_VERIFY(editing.isReady());
        if (savedAfter) {
            QCOMPARE(puts.load(), 2);
            QVERIFY(screen.messages().front().edited);
        } else {
            QCOMPARE(puts.load(), 1);
            QVERIFY(!screen.messages().front().edited);
        }
    }

    // Members are listed in the order of ticking, and unticking gives up the place. The clicks on
    // boxes 2, 0, 1, 2, 1, 2 lead to 3; 3, 1; 3, 1, 2; 1, 2; 1; and at last 1, 3.
    void groupMembersComeInTickOrder()
    {
        const std::vector<TeamColleague> admins { { 1, QStringLiteral("Ann") },
            { 2, QStringLiteral("Ben") }, { 3, QStringLiteral("Cat") } };
        TeamGroupDialog dialog(admins);
        for (const int box : { 2, 0, 1, 2, 1, 2 }) {
            dialog.boxes().at(box)->click();
        }
        QCOMPARE(dialog.members(), (QList<qint64> { 1, 3 }));

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/team-chat"),
            FakeReply::json({ { "data", Json::object() } }));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/team-chat/groups"),
            FakeReply::json({ { "data", { { "id", 12 } } } }));
        TeamChatScreen screen;
        // A blank name and an empty member list must both send nothing. Only the third call posts,
        // with the name trimmed and the members still in the order 3, 1.
        screen.createGroup(QStringLiteral("   "), { 1 });
        screen.createGroup(QStringLiteral("Support"), {});
        screen.createGroup(QStringLiteral(" Support "), { 3, 1 });
        const auto posted = [&app] {
            return app.server.requests(
                QStringLiteral("POST"), QStringLiteral("/admin/team-chat/groups"));
        };
        QTRY_COMPARE(posted().size(), 1);
        // Not the last request: the list's own load may reach the server after the group.
        QCOMPARE(
            posted().front().json(), (Json { { "name", "Support" }, { "members", { 3, 1 } } }));
    }

    // Leaving a conversation must refresh the list behind it, which shows as a second GET of the
    // list path.
    void closingAChatLoadsTheListAgain()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/team-chat"),
            FakeReply::json({ { "data",
                { { "chats", { { { "id", 3 }, { "is_direct", true }, { "name", "Rehema" } } } },
                    { "can_manage_groups", false } } } }));
        app.server.on(QStringLiteral("GET"), kMessages, fetched(Json::array()));
        Navigator navigator;
        setAppNavigator(&navigator);
        auto *screen = new TeamChatScreen;
        navigator.setRoot(screen);
        navigator.show();
        const auto lists = [&app] {
            return app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/team-chat"))
                .size();
        };
        QTRY_COMPARE(lists(), 1);
        // Waiting for the row proves that the reply has been applied, so the hidden group button
        // below reflects can_manage_groups and not a screen still loading.
        QTRY_VERIFY(screen->findChild<TeamChatRow *>());
        QVERIFY(!screen->groupButton()->isVisible());

        screen->openChat(3);
        // Depth 2 is the list with the chat on top. The pop must wait for it, or there would be no
        // chat to close.
        QTRY_COMPARE(navigator.depth(), 2);
        navigator.pop();
        QTRY_COMPARE(lists(), 2);
        // The navigator is local to this test, so the app must not keep its address afterwards.
        setAppNavigator(nullptr);
    }

    // Each row holds just the fields it is about. A missing last message gives the placeholder
    // text, a missing or zero unread count an empty pill, and 120 is written in full.
    void chatRowTexts_data()
    {
        QTest::addColumn<Json>("chat");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("pill");

        QTest::newRow("no message, no unread") << Json { { "id", 1 } } << "No messages yet"
                                               << "";
        QTest::newRow("read") << Json { { "id", 1 }, { "last_message", "Hi" }, { "unread", 0 } }
                              << "Hi"
                              << "";
        QTest::newRow("no cap") << Json { { "id", 1 }, { "unread", 120 } } << "No messages yet"
                                << "120";
    }

    void chatRowTexts()
    {
        QFETCH(Json, chat);
        QFETCH(QString, preview);
        QFETCH(QString, pill);
        const TeamChatRow row(TeamChat::fromJson(chat));
        QCOMPARE(row.preview(), preview);
        QCOMPARE(row.unreadText(), pill);
    }
};

ZELQA_TEST(TeamChatTest);

} // namespace team_chat_test
#include "team_chat_test.moc"
