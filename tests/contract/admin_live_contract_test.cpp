// The learning admin's live classes against the demo platform server: a reply the server sends
// that the client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/json.h"
#include "data/admin_learning_extras_api.h"
#include "data/learning_api.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace admin_live_contract {

struct LiveSession
{
    DemoPlatform platform;
    LearningExtrasRepository &extras = platform.container.read(learningExtrasRepositoryProvider);

    /// The room id of the class live now.
    [[nodiscard]] qint64 liveRoom()
    {
        const Json reply = runTask(extras.live(false));
        return json::requiredId(*json::objectList(reply, "live").front());
    }
};

using contract_rows::apiError;

const contract_rows::Row<LiveSession> kRows[] = {
    { "live: the server, the class on now and recent sessions, one of a deleted room",
        [](LiveSession &s) {
            const Json reply = runTask(s.extras.live(false));
            const Json &provider = json::requiredObject(reply, "provider");
            QVERIFY(json::isTrue(provider, "configured"));
            QVERIFY(!json::text(provider, "server_url").isEmpty());
            QVERIFY(!json::isPresent(reply, "check"));
            QCOMPARE(json::objectList(reply, "live").size(), std::size_t(1));
            const auto recent = json::objectList(reply, "recent");
            QVERIFY(std::any_of(recent.begin(), recent.end(),
                [](const Json *row) { return json::isTrue(*row, "room_deleted"); }));
            QVERIFY(std::all_of(recent.begin(), recent.end(),
                [](const Json *row) { return json::isPresent(*row, "ended_at"); }));
        } },
    { "live: a check dials the video server, where nothing answers",
        [](LiveSession &s) {
            const Json reply = runTask(s.extras.live(true));
            const Json &check = json::requiredObject(reply, "check");
            QVERIFY(!json::isTrue(check, "reachable"));
            QVERIFY(!json::text(check, "error").isEmpty());
        } },
    { "room: the class on now, its session, who came and its chat",
        [](LiveSession &s) {
            const Json reply = runTask(s.extras.liveRoom(s.liveRoom()));
            QCOMPARE(json::text(json::requiredObject(reply, "room"), "status"), QStringLiteral("live"));
            QVERIFY(!json::isPresent(json::requiredObject(reply, "session"), "ended_at"));
            QVERIFY(!json::objectList(reply, "attendances").empty());
            QVERIFY(json::isTrue(reply, "can_moderate"));
            for (const Json *message : json::objectList(reply, "messages")) {
                QVERIFY(json::requiredId(*message) > 0);
            }
            QCOMPARE(apiError(s.extras.liveRoom(999)).statusCode(), 404);
        } },
    { "room: an ended class keeps its last session and chat",
        [](LiveSession &s) {
            const Json reply = runTask(s.extras.live(false));
            const auto recent = json::objectList(reply, "recent");
            const auto kept = std::find_if(recent.begin(), recent.end(),
                [](const Json *row) { return !json::isTrue(*row, "room_deleted"); });
            const Json room = runTask(s.extras.liveRoom(json::integer(**kept, "room_id")));
            QVERIFY(json::isPresent(json::requiredObject(room, "session"), "ended_at"));
        } },
    { "room: a removed message is gone for the class and cannot be removed twice",
        [](LiveSession &s) {
            const qint64 room = s.liveRoom();
            const Json before = runTask(s.extras.liveRoom(room));
            const auto messages = json::objectList(before, "messages");
            const auto shown = std::find_if(messages.begin(), messages.end(),
                [](const Json *m) { return !json::isTrue(*m, "deleted"); });
            QVERIFY(shown != messages.end());
            const qint64 id = json::requiredId(**shown);
            const QString body = json::text(**shown, "body");
            QVERIFY(!runTask(s.extras.deleteLiveMessage(room, id)).isEmpty());
            const Json after = runTask(s.extras.liveRoom(room));
            const auto now = json::objectList(after, "messages");
            QVERIFY(std::any_of(now.begin(), now.end(), [&](const Json *m) {
                return json::requiredId(*m) == id && json::isTrue(*m, "deleted");
            }));
            QCOMPARE(apiError(s.extras.deleteLiveMessage(room, id)).statusCode(), 404);

            s.platform.signIn(kDemoMember);
            LearningRepository &members = s.platform.container.read(learningRepositoryProvider);
            const LiveRoomFeed feed = runTask(members.liveFeed(QStringLiteral("ai-office-hours")));
            QVERIFY(std::none_of(feed.messages.begin(), feed.messages.end(),
                [&](const LiveRoomMessage &m) { return m.body == body; }));
            s.platform.signIn(kDemoAdmin);
        } },
    { "a team admin without rights may read but not moderate",
        [](LiveSession &s) {
            s.platform.signIn(QStringLiteral("rehema@example.com"));
            const qint64 room = s.liveRoom();
            QVERIFY(!json::isTrue(runTask(s.extras.liveRoom(room)), "can_moderate"));
            QCOMPARE(apiError(s.extras.deleteLiveMessage(room, 3)).statusCode(), 403);
            s.platform.signIn(kDemoAdmin);
        } },
};

} // namespace admin_live_contract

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

    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(admin_live_contract::kRows); }
    void calls() { contract_rows::runRow(admin_live_contract::kRows, *m_session); }

private:
    std::unique_ptr<admin_live_contract::LiveSession> m_session;
};

ZELQA_TEST(AdminLiveContractTest);
#include "admin_live_contract_test.moc"
