// The live class's side channel against the demo platform server: every call the client makes
// gets an answer the client reads. Each row joins and changes what it needs itself.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_exception.h"
#include "core/media/media_address.h"
#include "data/member/learning_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace live_class_contract {

// Drives one live class from both sides, as the demo member and as the demo admin, covering
// joining, messages, hands, polls, moderation, guests, breakouts and the board. Both accounts sign
// in once and their tokens are kept; a row picks one by asMember() or asAdmin() before its first
// call and may switch midway. Most rows write first and then read the feed or board back to see
// the change. The rows share this one class on the server, so what a row leaves behind is there
// for the next.
const QString kLiveSlug = QStringLiteral("ai-office-hours");

// There is one platform with one current token. The two sign-ins are filled in by initTestCase(),
// and switching sides only swaps the token, without a new login.
struct Session
{
    DemoPlatform platform;
    SignIn member;
    SignIn admin;

    LearningRepository &learning() { return platform.container.read(learningRepositoryProvider); }
    void asMember() { platform.useToken(member.token); }
    void asAdmin() { platform.useToken(admin.token); }
};

using contract_rows::apiError;

// Finds the signed-in person among the participants, or gives null when they aren't in the class.
// The pointer leads into feed and is valid only as long as feed is, so a row that reads through it
// keeps the feed in a local.
const LiveParticipant *me(const LiveRoomFeed &feed)
{
    const auto found = std::find_if(feed.participants.begin(), feed.participants.end(),
        [](const LiveParticipant &p) { return p.isMe; });
    return found == feed.participants.end() ? nullptr : &*found;
}

using Row = contract_rows::Row<Session>;

const Row kRows[] = {
    { "join, liveFeed and leave, member",
        [](Session &s) {
            s.asMember();
            const LiveJoinConfig config = runTask(s.learning().join(kLiveSlug));
            // The address must be one that the client's own parser accepts, not just any text.
            QVERIFY(mediaServerAddress(config.serverUrl));
            QVERIFY(!config.token.isEmpty());
            QVERIFY(!config.iceServers.empty());
            // A plain member may speak but isn't a moderator.
            QVERIFY(config.mayPublishAudio && !config.moderator);
            const LiveRoomFeed feed = runTask(s.learning().liveFeed(kLiveSlug));
            QVERIFY(me(feed));
            QVERIFY(!feed.isManager);
            // The count and the list come as separate fields of the reply and must agree.
            QCOMPARE(feed.participantCount, qint64(feed.participants.size()));
            QVERIFY(!feed.polls.empty() && !feed.materials.empty() && feed.guests);
            // Only the presence of the answer is checked; either value is accepted.
            QVERIFY(feed.mayShareScreen.has_value());
            runTask(s.learning().leave(kLiveSlug));
            // After leaving, the feed can still be read, but the member is no longer among the
            // participants.
            QVERIFY(!me(runTask(s.learning().liveFeed(kLiveSlug))));
        } },
    { "join, a class that is not live",
        [](Session &s) {
            s.asMember();
            // This class exists but isn't live, so joining it is refused with 422.
            QCOMPARE(
                apiError(s.learning().join(QStringLiteral("thesis-clinic"))).statusCode(), 422);
        } },
    { "sendLiveMessage, chat and question",
        [](Session &s) {
            s.asMember();
            runTask(s.learning().join(kLiveSlug));
            const LiveRoomMessage chat = runTask(s.learning().sendLiveMessage(
                kLiveSlug, QStringLiteral("Hello"), QStringLiteral("chat")));
            QCOMPARE(chat.body, QStringLiteral("Hello"));
            QVERIFY(!chat.isQuestion());
            const LiveRoomMessage question = runTask(s.learning().sendLiveMessage(
                kLiveSlug, QStringLiteral("Why?"), QStringLiteral("question")));
            QVERIFY(question.isQuestion());
            const LiveRoomFeed feed = runTask(s.learning().liveFeed(kLiveSlug));
            // Questions and chat are read as two lists from one feed. "Why?" was sent last, yet
            // the last chat message is still "Hello", so the question did not land in the chat.
            QCOMPARE(feed.questions().back().body, QStringLiteral("Why?"));
            QCOMPARE(feed.chatMessages().back().body, QStringLiteral("Hello"));
            // An empty message is refused with 422.
            QCOMPARE(
                apiError(s.learning().sendLiveMessage(kLiveSlug, QString(), QStringLiteral("chat")))
                    .statusCode(),
                422);
        } },
    { "setHand, up and down",
        [](Session &s) {
            s.asMember();
            runTask(s.learning().join(kLiveSlug));
            runTask(s.learning().setHand(kLiveSlug, true));
            const LiveRoomFeed up = runTask(s.learning().liveFeed(kLiveSlug));
            // The raised hand shows in two places, on the feed itself and on the member's own
            // entry, and both must be set.
            QVERIFY(up.handRaised && me(up)->handRaised());
            runTask(s.learning().setHand(kLiveSlug, false));
            QVERIFY(!runTask(s.learning().liveFeed(kLiveSlug)).handRaised);
        } },
    { "createPoll, votePoll and closePoll",
        [](Session &s) {
            s.asAdmin();
            const auto created = runTask(s.learning().createPoll(kLiveSlug,
                QStringLiteral("Ready?"), { QStringLiteral("Yes"), QStringLiteral("No") }));
            // The reply lists polls with the new one last; its id is what the later steps use.
            const LivePoll poll = created.back();
            QCOMPARE(poll.options, QStringList({ "Yes", "No" }));
            QVERIFY(poll.isOpen);
            s.asMember();
            // Tried while the poll is still open: a member may not close it, and the refusal must
            // leave it open for the vote below.
            QCOMPARE(apiError(s.learning().closePoll(kLiveSlug, poll.id)).statusCode(), 403);
            // Choices are counted from 0, so 1 is "No".
            const auto voted = runTask(s.learning().votePoll(kLiveSlug, poll.id, 1));
            // Looked up by id, since the reply lists every poll and not just this one.
            const auto mine = std::find_if(
                voted.begin(), voted.end(), [&](const LivePoll &p) { return p.id == poll.id; });
            QCOMPARE(mine->myVote, qint64(1));
            // The poll was made in this row, so this is its first and only vote.
            QCOMPARE(mine->votesFor(1), qint64(1));
            s.asAdmin();
            const auto closed = runTask(s.learning().closePoll(kLiveSlug, poll.id));
            QVERIFY(!std::find_if(closed.begin(), closed.end(), [&](const LivePoll &p) {
                return p.id == poll.id;
            })->isOpen);
        } },
    { "moderateRoom, every action",
        [](Session &s) {
            s.asAdmin();
            // The list covers each action with the fields that belong to it. Nothing is compared:
            // a row passes when every call is answered without an error. Lock and recording are
            // switched on and then off again, so the class isn't left locked or recording.
            for (const Json &body : { Json { { "action", "lock" }, { "locked", true } },
                     Json { { "action", "lock" }, { "locked", false } },
                     Json { { "action", "lower_hands" } },
                     Json { { "action", "mute_all" }, { "kind", "audio" } },
                     Json { { "action", "recording" }, { "recording", true } },
                     Json { { "action", "recording" }, { "recording", false } },
                     Json { { "action", "extend" }, { "minutes", 15 } } }) {
                runTask(s.learning().moderateRoom(kLiveSlug, body));
            }
        } },
    { "hostAction, people, guests and breakouts",
        [](Session &s) {
            s.asMember();
            // The member joins first so that the host actions below have someone in the class to
            // act on.
            runTask(s.learning().join(kLiveSlug));
            const qint64 person = s.member.user.id;
            // A member may not use host actions, not even to lower their own hand.
            QCOMPARE(apiError(s.learning().hostAction(kLiveSlug, LiveHostPath::lowerHand(person)))
                         .statusCode(),
                403);
            s.asAdmin();
            auto &learning = s.learning();
            // The server answers a host action with a text, which must not be empty here.
            QVERIFY(!runTask(learning.hostAction(kLiveSlug, LiveHostPath::personRights(person),
                                 Json { { "screen", true } }))
                         .isEmpty());
            runTask(learning.hostAction(
                kLiveSlug, LiveHostPath::mutePerson(person), Json { { "kind", "video" } }));
            runTask(learning.hostAction(kLiveSlug, LiveHostPath::lowerHand(person)));
            // Removal comes last of the actions on this person, because the earlier ones need them
            // in the class.
            runTask(learning.hostAction(kLiveSlug, LiveHostPath::removePerson(person)));
            const LiveRoomFeed feed = runTask(learning.liveFeed(kLiveSlug));
            QVERIFY(feed.isManager);
            const std::vector<LiveGuest> waiting = feed.guests->waiting;
            // Exactly two guests must be waiting, as one is admitted and the other denied by index
            // below.
            QCOMPARE(waiting.size(), 2u);
            runTask(learning.hostAction(kLiveSlug, LiveHostPath::admitGuest(waiting[0].userId)));
            runTask(learning.hostAction(kLiveSlug, LiveHostPath::denyGuest(waiting[1].userId)));
            // Both guests have been dealt with one by one, so nobody is left and the reply must
            // count 0.
            QCOMPARE(runTask(learning.hostAction(kLiveSlug, LiveHostPath::admitAllGuests())),
                QStringLiteral("0 guests let in."));
            runTask(learning.hostAction(kLiveSlug, LiveHostPath::guestLink(),
                Json { { "enabled", true }, { "waiting_room", false } }));
            // The link is present in the feed once guest access is enabled; it is switched off
            // again right after.
            QVERIFY(runTask(learning.liveFeed(kLiveSlug)).guests->link);
            runTask(learning.hostAction(
                kLiveSlug, LiveHostPath::guestLink(), Json { { "enabled", false } }));
            // The rooms have to be set up before they can be opened, and are closed again at the
            // end.
            runTask(learning.hostAction(kLiveSlug, LiveHostPath::breakouts(),
                Json { { "count", 2 }, { "shuffle", true } }));
            runTask(learning.hostAction(kLiveSlug, LiveHostPath::openBreakouts()));
            QVERIFY(runTask(learning.liveFeed(kLiveSlug)).breakoutsOpen);
            runTask(learning.hostAction(kLiveSlug, LiveHostPath::closeBreakouts()));
        } },
    { "board, updateBoard, addBoardStroke and deleteBoardStroke",
        [](Session &s) {
            s.asAdmin();
            auto &learning = s.learning();
            const LiveBoardState open = runTask(learning.updateBoard(kLiveSlug, true, false, true));
            // The second and third arguments come back as active and allCanDraw.
            QVERIFY(open.active && !open.allCanDraw);
            runTask(learning.addBoardStroke(kLiveSlug, QStringLiteral("#dc2626"),
                { 10, 20, 300, 400 }, QStringLiteral("1"), 8));
            const LiveBoardFeed board = runTask(learning.board(kLiveSlug));
            // A size of 1 also means that no stroke from before is on the board.
            QCOMPARE(board.strokes.size(), 1u);
            // The points are one flat list of numbers and must come back unchanged and in the same
            // order.
            QCOMPARE(board.strokes[0].points, (std::vector<qint64> { 10, 20, 300, 400 }));
            // The id is known only from the board that was read back.
            runTask(learning.deleteBoardStroke(kLiveSlug, board.strokes[0].id));
            QVERIFY(runTask(learning.board(kLiveSlug)).strokes.empty());
            // The two options left empty are not part of the change; only active is turned off.
            QVERIFY(!runTask(learning.updateBoard(kLiveSlug, false, std::nullopt, std::nullopt))
                         .active);
        } },
};

// Holds the shared session and feeds it to the table's rows. The platform is destroyed in
// cleanupTestCase(), after the last row.
class LiveClassContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<Session>();
            m_session->member = m_session->platform.signIn(kDemoMember);
            // Signing in a second time doesn't end the first sign-in: the member's token is used
            // again by the rows.
            m_session->admin = m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(kRows); }
    void calls() { contract_rows::runRow(kRows, *m_session); }

private:
    std::unique_ptr<Session> m_session;
};

ZELQA_TEST(LiveClassContractTest);

} // namespace live_class_contract

#include "live_class_contract_test.moc"
