// Attendance of live classes and learner progress against the demo platform server: a reply
// the client cannot read, or a request the server does not answer, fails its row.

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

namespace learning_progress_contract {

struct ProgressSession
{
    DemoPlatform platform;
    LearningExtrasRepository &extras = platform.container.read(learningExtrasRepositoryProvider);

    /// Every row of every page of a list.
    template <typename Load> std::vector<Json> all(Load load)
    {
        std::vector<Json> rows;
        for (qint64 page = 1;; ++page) {
            const LearningPage listed = runTask(load(page));
            rows.insert(rows.end(), listed.rows.begin(), listed.rows.end());
            if (page >= listed.lastPage()) {
                return rows;
            }
        }
    }
};

using Row = contract_rows::Row<ProgressSession>;
using contract_rows::apiError;

const Row kRows[] = {
    { "attendance: rooms, summary and pages, a live session and one of a deleted room",
        [](ProgressSession &s) {
            const LearningPage first
                = runTask(s.extras.attendance(std::nullopt, std::nullopt, std::nullopt, 1));
            QVERIFY(!json::objectList(first.meta, "rooms").empty());
            const Json &summary = json::requiredObject(first.meta, "summary");
            QCOMPARE(json::integer(summary, "sessions"), first.total());
            QVERIFY(first.lastPage() > 1);
            const std::vector<Json> rows = s.all([&](qint64 page) {
                return s.extras.attendance(std::nullopt, std::nullopt, std::nullopt, page);
            });
            QCOMPARE(qint64(rows.size()), first.total());
            QVERIFY(std::any_of(rows.begin(), rows.end(),
                [](const Json &r) { return !json::isPresent(r, "ended_at"); }));
            QVERIFY(std::any_of(rows.begin(), rows.end(),
                [](const Json &r) { return json::isTrue(r, "room_deleted"); }));
            for (const Json &row : rows) {
                QVERIFY(json::requiredInteger(row, "room_id") > 0);
            }
        } },
    { "attendance: by room and by dates",
        [](ProgressSession &s) {
            const LearningPage all
                = runTask(s.extras.attendance(std::nullopt, std::nullopt, std::nullopt, 1));
            const qint64 room = json::requiredId(*json::objectList(all.meta, "rooms").back());
            const LearningPage one = runTask(s.extras.attendance(room, std::nullopt, std::nullopt, 1));
            QVERIFY(one.total() > 0 && one.total() < all.total());
            for (const Json &row : one.rows) {
                QCOMPARE(json::requiredInteger(row, "room_id"), room);
            }
            const QDate today = QDate::currentDate();
            const LearningPage week
                = runTask(s.extras.attendance(std::nullopt, today.addDays(-6), today, 1));
            QVERIFY(week.total() > 0 && week.total() < all.total());
            const LearningPage none = runTask(
                s.extras.attendance(std::nullopt, QDate(2021, 1, 1), QDate(2021, 1, 31), 1));
            QCOMPARE(none.total(), 0);
            QCOMPARE(json::integer(json::requiredObject(none.meta, "summary"), "sessions"), 0);
        } },
    { "progress: learners searched and paged, courses by title",
        [](ProgressSession &s) {
            const LearningPage learners = runTask(s.extras.progress(QStringLiteral("learners"), {}, 1));
            QVERIFY(learners.lastPage() > 1);
            const LearningPage amina
                = runTask(s.extras.progress(QStringLiteral("learners"), QStringLiteral("amina"), 1));
            QCOMPARE(amina.total(), 1);
            QVERIFY(json::integer(amina.rows.front(), "watch_seconds") > 0);
            const LearningPage courses = runTask(s.extras.progress(QStringLiteral("courses"), {}, 1));
            QVERIFY(courses.total() > 1);
            QVERIFY(json::isPresent(courses.rows.front(), "average_completion"));
            QCOMPARE(runTask(s.extras.progress(QStringLiteral("courses"), QStringLiteral("thesis"), 1))
                         .total(),
                1);
        } },
    { "progress: a learner's detail follows their learning",
        [](ProgressSession &s) {
            const Json row = runTask(s.extras.progress(QStringLiteral("learners"),
                                         QStringLiteral("amina"), 1))
                                 .rows.front();
            const Json detail = runTask(s.extras.learner(json::requiredId(row)));
            QCOMPARE(json::text(json::requiredObject(detail, "user"), "email"),
                QStringLiteral("amina@example.com"));
            const Json &stats = json::requiredObject(detail, "stats");
            QCOMPARE(json::integer(stats, "started"), json::integer(row, "started"));
            QVERIFY(!json::objectList(detail, "courses").empty());
            QVERIFY(!json::objectList(detail, "lessons").empty());
            QCOMPARE(json::text(*json::objectList(detail, "attendance").front(), "role"),
                QStringLiteral("participant"));
            QCOMPARE(apiError(s.extras.learner(999999)).statusCode(), 404);
        } },
};

} // namespace learning_progress_contract

class LearningProgressContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<learning_progress_contract::ProgressSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(learning_progress_contract::kRows); }
    void calls() { contract_rows::runRow(learning_progress_contract::kRows, *m_session); }

private:
    std::unique_ptr<learning_progress_contract::ProgressSession> m_session;
};

ZELQA_TEST(LearningProgressContractTest);
#include "learning_progress_contract_test.moc"
