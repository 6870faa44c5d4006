// The inbox, team chat and the assistant against the demo platform server: a reply the server
// sends that the client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/admin_repository.h"
#include "data/admin/ai_assistant_repository.h"
#include "data/admin/team_chat_repository.h"
#include "support/run_task.h"
#include "support/test_images.h"
#include "support/test_registry.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace admin_chat_contract {

// Checks the admin's conversations with users, the chat among the team and the assistant by
// calling the client's repositories against a running demo platform. One session holds the
// platform and three repositories read from its container, so they share one sign-in. The test
// class builds it once, signs the admin in and runs the table's rows on it in order. Messages,
// groups and settings made by one row stay for the next, so the rows look for their own items by
// id or by e-mail instead of counting on a fresh platform.
struct ChatSession
{
    // This must stay the first member: the three references below are initialised from its
    // container.
    DemoPlatform platform;
    AdminRepository &admin = platform.container.read(adminRepositoryProvider);
    TeamChatRepository &team = platform.container.read(teamChatApiProvider);
    AiAssistantRepository &assistant = platform.container.read(aiAssistantApiProvider);
};

using contract_rows::apiError;

using Row = contract_rows::Row<ChatSession>;

const Row kRows[] = {
    { "inbox pages, counts and filters",
        [](ChatSession &s) {
            const AdminInbox first = runTask(s.admin.conversations(QStringLiteral("all"), {}, {}));
            QVERIFY(!first.data.empty());
            // The count for "all" covers every page, so it is at least the number of rows on the
            // first. A missing count becomes 0 and fails, because the page was just shown to hold
            // at least one row.
            QVERIFY(first.countOf(QStringLiteral("all")).value_or(0) >= qint64(first.data.size()));
            // The second page is requested just when the first says there is more, so the row also
            // works with demo data that fits on one page.
            if (first.hasMore()) {
                const AdminInbox second
                    = runTask(s.admin.conversations(QStringLiteral("all"), {}, {}, 2));
                QCOMPARE(second.currentPage, 2);
            }
            // The e-mail of a conversation already seen is used as the search text, together with
            // a 30-day filter. Exactly one hit is expected, so that conversation must also be
            // recent enough to pass the period.
            const AdminInbox found = runTask(s.admin.conversations(
                QStringLiteral("all"), QStringLiteral("30d"), first.data.front().userEmail));
            QCOMPARE(found.data.size(), 1u);
            const AdminInbox unread
                = runTask(s.admin.conversations(QStringLiteral("unread"), {}, {}));
            // Checks that the filter is applied and lets through no read conversation. An empty
            // result passes as well, so the loop does not depend on unread messages being left.
            for (const AdminConversation &row : unread.data) {
                QVERIFY(row.unread > 0);
            }
        } },
    { "conversation and reply",
        [](ChatSession &s) {
            const qint64 id
                = runTask(s.admin.conversations(QStringLiteral("all"), {}, {})).data.front().id;
            const std::vector<ChatMessage> before = runTask(s.admin.conversation(id));
            QVERIFY(!before.empty());
            const ChatMessage reply
                = runTask(s.admin.replyToConversation(id, QStringLiteral("On it.")));
            QVERIFY(reply.fromAdmin);
            // The reply returned by the send call must equal the last message of the conversation
            // when it is read again. That covers two things: new messages go to the end, and both
            // replies from the server parse to the same values.
            QCOMPARE(runTask(s.admin.conversation(id)).back(), reply);
            QCOMPARE(apiError(s.admin.replyToConversation(id, QString())).statusCode(), 422);
        } },
    { "auto-reply",
        [](ChatSession &s) {
            const AutoReplySettings read = runTask(s.admin.autoReply());
            QVERIFY(!read.message.isEmpty());
            // The switch is flipped from what was read, so the save is a real change whichever way
            // the demo starts. With enabled true, false is sent, and the comparison below expects
            // false.
            runTask(s.admin.saveAutoReply(!read.enabled, QStringLiteral("Hello {name}."), 45));
            // The number is sent as 45 but comes back as the text "45", because the settings hold
            // it as a string. The braces are wrapped in parentheses, since the QCOMPARE macro
            // would otherwise split the value at its commas.
            QCOMPARE(runTask(s.admin.autoReply()),
                (AutoReplySettings {
                    !read.enabled, QStringLiteral("45"), QStringLiteral("Hello {name}.") }));
            // 1441 is over the server's limit and must be refused, while 45 was accepted above.
            QCOMPARE(apiError(s.admin.saveAutoReply(true, QStringLiteral("Hi"), 1441)).statusCode(),
                422);
        } },
    { "team chats, messages, edit and delete",
        [](ChatSession &s) {
            const TeamChatList list = runTask(s.team.chats());
            QVERIFY(!list.chats.empty() && !list.admins.empty());
            // The chat is started with the first colleague on the list, which was checked to have
            // one. The id it returns is used for the messages that follow.
            const qint64 chat = runTask(s.team.startChat(list.admins.front().id));
            const TeamConversation all = runTask(s.team.messages(chat, std::nullopt));
            QVERIFY(all.name);
            const TeamMessage sent = runTask(s.team.sendText(chat, QStringLiteral("Lunch?")));
            QVERIFY(sent.mine && sent.editable);
            // Passing the id just before the new message must return that message: if it has id
            // 12, the call passes 11 and looks for 12. An id of its own would not show whether the
            // newest message is included.
            const TeamConversation after = runTask(s.team.messages(chat, sent.id - 1));
            QVERIFY(std::any_of(after.messages.begin(), after.messages.end(),
                [&](const TeamMessage &m) { return m.id == sent.id; }));
            QVERIFY(runTask(s.team.editMessage(chat, sent.id, QStringLiteral("Tea?"))).edited);
            // The message is edited first and deleted last, since each step works on the same id.
            // Both calls return the changed message, and the deleted one still comes back as a
            // message with a flag, not as an error.
            QVERIFY(runTask(s.team.deleteMessage(chat, sent.id)).deleted);
            QCOMPARE(apiError(s.team.messages(999, std::nullopt)).statusCode(), 404);
        } },
    { "team pictures and groups",
        [](ChatSession &s) {
            QTemporaryDir dir;
            const QString path = writeImage(dir, QStringLiteral("shot.png"), 64, 48);
            const TeamChatList list = runTask(s.team.chats());
            QList<qint64> members;
            // The members are all the colleagues offered by the list, because the server wants a
            // group to have at least one. The empty group at the end of the row is refused for
            // that reason.
            for (const TeamColleague &colleague : list.admins) {
                members << colleague.id;
            }
            const qint64 group
                = runTask(s.team.createGroup(QStringLiteral("Night shift"), members));
            const TeamMessage picture = runTask(s.team.sendImage(group, path));
            QVERIFY(picture.isImage());
            // The picture is decoded and its size compared, 64 by 48, instead of its bytes. The
            // row thus accepts a server that stores the picture in another encoding but not one
            // that scales it.
            QCOMPARE(QImage::fromData(runTask(s.team.imageBytes(group, picture.id))).size(),
                QSize(64, 48));
            QCOMPARE(runTask(s.team.messages(group, std::nullopt)).name,
                std::optional(QStringLiteral("Night shift")));
            QCOMPARE(apiError(s.team.createGroup(QStringLiteral("Empty"), {})).statusCode(), 422);
        } },
    { "assistant",
        [](ChatSession &s) {
            const AiAssistantIndex index = runTask(s.assistant.index());
            QVERIFY(!index.quickQuestions.empty());
            const AiNewConversation started = runTask(s.assistant.start());
            const AiQuickQuestion &question = index.quickQuestions.front();
            // The question is sent both as text and with its id, so the server can tell a prepared
            // question from one that was typed. The reply must also bring a title for the
            // conversation, which was started without one.
            const AiReply reply = runTask(s.assistant.ask(started.id, question.label, question.id));
            QVERIFY(!reply.content.isEmpty() && reply.conversationTitle);
            const AiConversation opened = runTask(s.assistant.conversation(started.id));
            // One exchange makes two messages, the question and the answer, with the user's first.
            // Starting a conversation must therefore add no greeting of its own.
            QCOMPARE(opened.messages.size(), 2u);
            QVERIFY(opened.messages.front().isUser());
            runTask(s.assistant.remove(started.id));
            QCOMPARE(apiError(s.assistant.conversation(started.id)).statusCode(), 404);
        } },
};

// The class is inside the namespace, so it can name the table and the session without a prefix.
// Its slots build one signed-in session, list the rows, run them and drop the session.
class AdminChatContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<ChatSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    // The rows get their names here and are run by calls below. Both must be given the same table,
    // since a row's name is what connects the two.
    void calls_data() { contract_rows::addRows(kRows); }
    void calls() { contract_rows::runRow(kRows, *m_session); }

private:
    std::unique_ptr<ChatSession> m_session;
};

ZELQA_TEST(AdminChatContractTest);

} // namespace admin_chat_contract
#include "admin_chat_contract_test.moc"
