// Attendance of live classes and learner progress against the demo platform server: a reply
// the client cannot read, or a request the server does not answer, fails its row.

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

namespace learning_progress_contract {

// Reads attendance and learner progress as an admin and checks that lists, filters, totals and
// detail views agree with each other. One session holds the platform and its repository; the test
// class builds it, signs in once, and then hands it to each row of the table in turn. The rows
// only read, so they share that session without disturbing each other.
struct ProgressSession
{
    DemoPlatform platform;
    // Must stay declared after platform: members are initialised in order of declaration, and this
    // reference is read out of platform's container.
    LearningExtrasRepository &extras = platform.container.read(learningExtrasRepositoryProvider);

    /// Every row of every page of a list.
    template <typename Load> auto all(Load load)
    {
        // The call inside decltype is never evaluated, so it names the row type without sending a
        // request.
        decltype(runTask(load(1)).data) rows;
        for (qint64 page = 1;; ++page) {
            const auto listed = runTask(load(page));
            rows.insert(rows.end(), listed.data.begin(), listed.data.end());
            // Each reply says how many pages there are. With lastPage 3 the loop loads pages 1, 2
            // and 3 and returns; with 1 or less it returns after the first page, so an empty list
            // ends too.
            if (page >= listed.lastPage) {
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
            const AttendancePage first
                = runTask(s.extras.attendance(std::nullopt, std::nullopt, std::nullopt, 1));
            QVERIFY(!first.rooms.empty());
            // The summary carries its count as text, hence the conversion. It must match the total
            // of the whole list, not the rows on this page.
            QCOMPARE(first.summary.sessions.toLongLong(), *first.total);
            // More than one page is needed here, or the walk through all pages below would prove
            // nothing about paging.
            QVERIFY(first.lastPage > 1);
            const std::vector<AttendanceSession> rows = s.all([&](qint64 page) {
                return s.extras.attendance(std::nullopt, std::nullopt, std::nullopt, page);
            });
            QCOMPARE(qint64(rows.size()), *first.total);
            // The live session and the one of a deleted room may be on any page, so they are
            // looked for in the full list.
            QVERIFY(std::any_of(
                rows.begin(), rows.end(), [](const AttendanceSession &r) { return !r.ended; }));
            QVERIFY(std::any_of(rows.begin(), rows.end(),
                [](const AttendanceSession &r) { return r.roomDeleted; }));
            for (const AttendanceSession &row : rows) {
                // Holds for sessions of deleted rooms as well: they still carry a room id. A
                // missing id becomes 0 and fails.
                QVERIFY(row.roomId.value_or(0) > 0);
            }
        } },
    { "attendance: by room and by dates",
        [](ProgressSession &s) {
            const AttendancePage all
                = runTask(s.extras.attendance(std::nullopt, std::nullopt, std::nullopt, 1));
            const qint64 room = all.rooms.back().id;
            const AttendancePage one
                = runTask(s.extras.attendance(room, std::nullopt, std::nullopt, 1));
            // Strictly between nothing and everything: a filter the server ignored would give the
            // full total, and one that matched nothing would give 0.
            QVERIFY(*one.total > 0 && *one.total < *all.total);
            for (const AttendanceSession &row : one.data) {
                QCOMPARE(row.roomId, room);
            }
            const QDate today = QDate::currentDate();
            // Six days back up to today makes seven calendar days when both ends count: on the
            // 10th the range starts on the 4th.
            const AttendancePage week
                = runTask(s.extras.attendance(std::nullopt, today.addDays(-6), today, 1));
            QVERIFY(*week.total > 0 && *week.total < *all.total);
            // A month in which the demo data has no sessions. The reply must still be readable,
            // with a zero total and a summary of "0" instead of missing values.
            const AttendancePage none = runTask(
                s.extras.attendance(std::nullopt, QDate(2021, 1, 1), QDate(2021, 1, 31), 1));
            QCOMPARE(*none.total, 0);
            QCOMPARE(none.summary.sessions, QStringLiteral("0"));
        } },
    { "progress: learners searched and paged, courses by title",
        [](ProgressSession &s) {
            const LearnersPage learners = runTask(s.extras.progressByLearner({}, 1));
            QVERIFY(learners.lastPage > 1);
            const LearnersPage amina
                = runTask(s.extras.progressByLearner(QStringLiteral("amina"), 1));
            // The search must give exactly one learner; the next row relies on the same search
            // when it takes the first result.
            QCOMPARE(*amina.total, 1);
            QVERIFY(amina.data.front().watchSeconds > 0);
            const CourseProgressPage courses = runTask(s.extras.progressByCourse({}, 1));
            QVERIFY(*courses.total > 1);
            QVERIFY(!courses.data.front().averageCompletion.isEmpty());
            QCOMPARE(*runTask(s.extras.progressByCourse(QStringLiteral("thesis"), 1)).total, 1);
        } },
    { "progress: a learner's detail follows their learning",
        [](ProgressSession &s) {
            const LearnerRow row
                = runTask(s.extras.progressByLearner(QStringLiteral("amina"), 1)).data.front();
            // The id comes from the list row, and value() throws if the row has none, so the row
            // fails before a request is made.
            const LearnerReport detail = runTask(s.extras.learner(row.id.value()));
            QCOMPARE(detail.email, QStringLiteral("amina@example.com"));
            // The list and the detail must report the same number of started courses or lessons
            // for one learner.
            QCOMPARE(detail.stats.started, row.started);
            QVERIFY(!detail.courses.empty());
            QVERIFY(!detail.lessons.empty());
            QCOMPARE(detail.attendance.front().role.kind, LiveRoleKind::participant);
            // An id that no demo learner has must be answered with 404.
            QCOMPARE(apiError(s.extras.learner(999999)).statusCode(), 404);
        } },
};

} // namespace learning_progress_contract

// Runs the table above through Qt Test: calls_data() adds the rows and calls() then runs once for
// each of them.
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
