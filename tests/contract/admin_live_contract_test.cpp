// The learning admin's live classes against the demo platform server: a reply the server sends
// that the client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/json.h"
#include "data/admin/admin_learning_extras_repository.h"
#include "data/member/learning_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace admin_live_contract {

// One demo platform and the repository under test, shared by the rows below. Each row calls the
// repository through runTask and compares the parsed reply; expected refusals go through apiError,
// which gives the status code. Since the rows share the platform, a row that signs in as someone
// else ends by signing the admin back in.
struct LiveSession
{
    // Must stay above the reference below: members initialise in declaration order, and that
    // reference is read out of this platform's container.
    DemoPlatform platform;
    LearningExtrasRepository &extras = platform.container.read(learningExtrasRepositoryProvider);

    /// The room id of the class live now.
    [[nodiscard]] qint64 liveRoom() { return runTask(extras.live(false)).live.front().id.value(); }
};

using contract_rows::apiError;

const contract_rows::Row<LiveSession> kRows[] = {
    { "live: the server, the class on now and recent sessions, one of a deleted room",
        [](LiveSession &s) {
            const LiveOverview reply = runTask(s.extras.live(false));
            QVERIFY(reply.server.configured);
            QVERIFY(!reply.server.serverUrl.value_or(QString()).isEmpty());
            // Passing false asks for no dial-out, so the reply must carry no check result.
            QVERIFY(!reply.check);
            QCOMPARE(reply.live.size(), std::size_t(1));
            const std::vector<LiveRecentRow> &recent = reply.recent;
            // Also fails on an empty list, which keeps the all_of below from passing with nothing
            // to look at.
            QVERIFY(std::any_of(recent.begin(), recent.end(),
                [](const LiveRecentRow &row) { return row.roomDeleted; }));
            QVERIFY(std::all_of(recent.begin(), recent.end(),
                [](const LiveRecentRow &row) { return row.endedAt.has_value(); }));
        } },
    { "live: a check dials the video server, where nothing answers",
        [](LiveSession &s) {
            const LiveOverview reply = runTask(s.extras.live(true));
            QVERIFY(reply.check);
            // The call itself must still succeed: an unreachable video server is reported inside
            // the reply with an error text, not as a failed request.
            QVERIFY(!reply.check->reachable);
            QVERIFY(!reply.check->error.isEmpty());
        } },
    { "room: the class on now, its session, who came and its chat",
        [](LiveSession &s) {
            const LiveRoomReport reply = runTask(s.extras.liveRoom(s.liveRoom()));
            QCOMPARE(reply.room.status.kind, LiveRoomState::live);
            // The session is tested for presence first, because the arrow would otherwise read an
            // empty value.
            QVERIFY(reply.session && !reply.session->ended);
            QVERIFY(!reply.attendances.empty());
            QVERIFY(reply.canModerate);
            for (const LiveChatMessage &message : reply.messages) {
                // A missing id counts as 0 and so fails together with zero and negative ones.
                QVERIFY(message.id.value_or(0) > 0);
            }
            QCOMPARE(apiError(s.extras.liveRoom(999)).statusCode(), 404);
        } },
    { "room: an ended class keeps its last session and chat",
        [](LiveSession &s) {
            const std::vector<LiveRecentRow> recent = runTask(s.extras.live(false)).recent;
            // Skips sessions whose room is deleted, since the next call needs a room that can
            // still be opened.
            const auto kept = std::find_if(recent.begin(), recent.end(),
                [](const LiveRecentRow &row) { return !row.roomDeleted; });
            const LiveRoomReport room = runTask(s.extras.liveRoom(kept->roomId.value()));
            QVERIFY(room.session && room.session->ended);
        } },
    { "room: a removed message is gone for the class and cannot be removed twice",
        [](LiveSession &s) {
            const qint64 room = s.liveRoom();
            const std::vector<LiveChatMessage> messages = runTask(s.extras.liveRoom(room)).messages;
            // A message already removed would answer the first delete with 404, so the row looks
            // for one still shown.
            const auto shown = std::find_if(messages.begin(), messages.end(),
                [](const LiveChatMessage &m) { return !m.deleted; });
            QVERIFY(shown != messages.end());
            const qint64 id = shown->id.value();
            // Kept for the member's feed further down, where messages are compared by text and not
            // by id.
            const QString body = shown->body;
            QVERIFY(!runTask(s.extras.deleteLiveMessage(room, id)).isEmpty());
            const std::vector<LiveChatMessage> now = runTask(s.extras.liveRoom(room)).messages;
            // The admin report keeps the removed message and marks it as deleted; it does not drop
            // out of the list.
            QVERIFY(std::any_of(now.begin(), now.end(),
                [&](const LiveChatMessage &m) { return m.id == id && m.deleted; }));
            QCOMPARE(apiError(s.extras.deleteLiveMessage(room, id)).statusCode(), 404);

            s.platform.signIn(kDemoMember);
            LearningRepository &members = s.platform.container.read(learningRepositoryProvider);
            const LiveRoomFeed feed = runTask(members.liveFeed(QStringLiteral("ai-office-hours")));
            // Searches by text, so a second message with the same words would fail this even when
            // the right one was removed.
            QVERIFY(std::none_of(feed.messages.begin(), feed.messages.end(),
                [&](const LiveRoomMessage &m) { return m.body == body; }));
            s.platform.signIn(kDemoAdmin);
        } },
    { "a team admin without rights may read but not moderate",
        [](LiveSession &s) {
            s.platform.signIn(QStringLiteral("rehema@example.com"));
            const qint64 room = s.liveRoom();
            QVERIFY(!runTask(s.extras.liveRoom(room)).canModerate);
            // Expects 403 and not 404: the refusal must be about rights, not about whether the
            // message exists.
            QCOMPARE(apiError(s.extras.deleteLiveMessage(room, 3)).statusCode(), 403);
            s.platform.signIn(kDemoAdmin);
        } },
};

} // namespace admin_live_contract

// Qt Test runs initTestCase once, then calls_data to lay out the rows, then calls once for each
// row, and cleanupTestCase last. One session serves them all, so what one row changes on the
// server is still there for the next.
class AdminLiveContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<admin_live_contract::LiveSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    // Shuts the platform down at the end of the run instead of leaving it to the destruction of
    // the test object.
    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(admin_live_contract::kRows); }
    void calls() { contract_rows::runRow(admin_live_contract::kRows, *m_session); }

private:
    // Empty until initTestCase fills it; calls dereferences it without a check.
    std::unique_ptr<admin_live_contract::LiveSession> m_session;
};

ZELQA_TEST(AdminLiveContractTest);
#include "admin_live_contract_test.moc"
