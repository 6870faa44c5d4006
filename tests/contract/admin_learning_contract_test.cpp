// The course administration against the demo platform server: a reply the server sends that
// the client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/json.h"
#include "data/admin/admin_learning_extras_repository.h"
#include "data/admin/admin_learning_repository.h"
#include "data/member/learning_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace admin_learning_contract {

/// The platform with the demo admin signed in; rows that change data make what they change.
struct LearningSession
{
    // The two repositories below are read from this platform's container and share its sign-in.
    // When a row signs in as someone else, both act for that account from then on.
    DemoPlatform platform;
    AdminLearningRepository &learning = platform.container.read(adminLearningRepositoryProvider);
    LearningExtrasRepository &extras = platform.container.read(learningExtrasRepositoryProvider);

    /// The topic of that title on any page; null when none.
    [[nodiscard]] std::optional<LearningTopic> topic(const QString &title)
    {
        // Goes through the pages until the title is found or the last page is reached. With three
        // pages and no match it sends three requests and stops when page equals 3. The last page
        // is read anew from each reply, and an empty list ends the loop after the first request.
        for (qint64 page = 1;; ++page) {
            const LearningTopicsPage listed = runTask(extras.topics(std::nullopt, page));
            for (const LearningTopic &row : listed.data) {
                if (row.title == title) {
                    return row;
                }
            }
            if (page >= listed.lastPage) {
                return std::nullopt;
            }
        }
    }

    /// The instructor found by that e-mail; null when none.
    [[nodiscard]] std::optional<InstructorRow> instructor(const QString &email)
    {
        // Trusts the server's search and takes its first hit without comparing the e-mail, so
        // callers should pass a full address. A part of one could return some other instructor.
        const InstructorsPage listed = runTask(extras.instructors(email, 1));
        if (listed.data.empty()) {
            return std::nullopt;
        }
        return listed.data.front();
    }

    // Gives the category of exactly that name, or nothing. The rows use the empty result to show
    // that a category left the list after it was deleted.
    [[nodiscard]] std::optional<AdminLearningCategory> category(const QString &name)
    {
        const std::vector<AdminLearningCategory> all = runTask(learning.categories());
        const auto it = std::find_if(
            all.begin(), all.end(), [&](const AdminLearningCategory &c) { return c.name == name; });
        // The match is copied into an optional, because the list it belongs to ends with this
        // call. The explicit std::optional gives both branches of the conditional one common type.
        return it == all.end() ? std::nullopt : std::optional(*it);
    }

    // The server's search narrows the list and the exact comparison picks the course. A search can
    // also return courses that merely contain the text, and taking the first hit could give the
    // wrong one.
    [[nodiscard]] std::optional<AdminCourse> course(const QString &title)
    {
        const std::vector<AdminCourse> all = runTask(learning.courses(title));
        const auto it = std::find_if(
            all.begin(), all.end(), [&](const AdminCourse &c) { return c.title == title; });
        return it == all.end() ? std::nullopt : std::optional(*it);
    }

    /// A draft course of the first category, by that title.
    qint64 newCourse(const QString &title)
    {
        // The first category is good enough, but there must be one, since front() is called
        // without a check.
        const qint64 categoryId = runTask(learning.categories()).front().id;
        runTask(learning.saveCourse(std::nullopt, { .categoryId = categoryId, .title = title }));
        // The id is found by searching for the title after saving, not taken from the save call.
        // Two courses of the same title could therefore be mixed up, which is why each row uses a
        // title of its own.
        const std::optional<AdminCourse> made = course(title);
        if (!made) {
            throw std::runtime_error("the new course is not listed");
        }
        return made->id;
    }

    // Items in the trash are matched by type and label, because the label is the name or title the
    // row gave them. Just the first page of the trash is read, so the item must be on it.
    [[nodiscard]] bool inTrash(const QString &type, const QString &label)
    {
        const TrashPage page = runTask(learning.trash(type));
        return std::any_of(page.data.begin(), page.data.end(),
            [&](const TrashItem &i) { return i.label == label; });
    }

    // Returns the id to be used for restore and purge. It throws when the item is missing, so a
    // row cannot go on to purge another entry.
    [[nodiscard]] qint64 trashedId(const QString &type, const QString &label)
    {
        const TrashPage page = runTask(learning.trash(type));
        const auto it = std::find_if(page.data.begin(), page.data.end(),
            [&](const TrashItem &i) { return i.label == label; });
        if (it == page.data.end()) {
            throw std::runtime_error("the item is not in the trash");
        }
        return it->id;
    }
};

using contract_rows::apiError;
using Row = contract_rows::Row<LearningSession>;

// The rows run in order on one session. Most of them make a category, course or topic of their
// own, but some edit or delete topics of the demo, and the instructor rows pass one member along.
// Their order is part of the test.
const Row kRows[] = {
    { "overview: every right and the form's choices",
        [](LearningSession &s) {
            const LearningAdminOverview overview = runTask(s.learning.overview());
            QVERIFY(overview.canManage && overview.canTrash && overview.canManageRooms);
            QVERIFY(!overview.levels.isEmpty() && !overview.access.isEmpty());
            QVERIFY(!overview.instructors.empty());
        } },
    { "guest links: switched and read back",
        [](LearningSession &s) {
            // The setting is switched on, read, switched off and read again. Reading both states
            // shows that the value is stored, whichever one the demo began with, and the row
            // leaves it off.
            QVERIFY(!runTask(s.learning.setGuestLinks(true)).isEmpty());
            QVERIFY(runTask(s.learning.overview()).guestLinks);
            runTask(s.learning.setGuestLinks(false));
            QVERIFY(!runTask(s.learning.overview()).guestLinks);
        } },
    { "categories: created, edited and counted",
        [](LearningSession &s) {
            // Passing no id creates a category and passing one edits it. The description is left
            // out here and must read back as absent, so the edit below has something to add.
            runTask(s.learning.saveCategory(
                std::nullopt, QStringLiteral("Contract category"), std::nullopt, std::nullopt));
            std::optional<AdminLearningCategory> made
                = s.category(QStringLiteral("Contract category"));
            QVERIFY(made && !made->description);
            // The name and position are sent again unchanged, since saving sends the whole
            // category and not just the field that differs.
            runTask(s.learning.saveCategory(made->id, QStringLiteral("Contract category"),
                QStringLiteral("Edited"), made->position));
            made = s.category(QStringLiteral("Contract category"));
            QCOMPARE(made->description, std::optional(QStringLiteral("Edited")));
            QVERIFY(s.category(QStringLiteral("Data science"))->coursesCount > 0);
            const ApiException refused = apiError(
                s.learning.saveCategory(std::nullopt, QString(), std::nullopt, std::nullopt));
            QCOMPARE(refused.statusCode(), 422);
        } },
    { "categories: moved to the trash",
        [](LearningSession &s) {
            runTask(s.learning.saveCategory(
                std::nullopt, QStringLiteral("Contract old"), std::nullopt, std::nullopt));
            const qint64 id = s.category(QStringLiteral("Contract old"))->id;
            runTask(s.learning.deleteCategory(id, QStringLiteral("Merged")));
            QVERIFY(!s.category(QStringLiteral("Contract old")));
            // Leaving the list is half of the check. The category must also be found in the trash,
            // which tells a move from a permanent deletion.
            QVERIFY(s.inTrash(QStringLiteral("category"), QStringLiteral("Contract old")));
        } },
    { "courses: searched, read, created and edited",
        [](LearningSession &s) {
            const std::vector<AdminCourse> all = runTask(s.learning.courses(QString()));
            // More than one course is needed, or the search below could not return fewer than the
            // full list.
            QVERIFY(all.size() > 1);
            QVERIFY(runTask(s.learning.courses(QStringLiteral("thesis"))).size() < all.size());
            const AdminCourseDetail first = runTask(s.learning.course(all.front().id));
            QVERIFY(first.learningCategoryId > 0 && first.instructorId);

            const qint64 id = s.newCourse(QStringLiteral("Contract course"));
            // Reuses the category and instructor of a course just read, so both ids are known to
            // exist. The edit sets fields that newCourse left alone, and the status, level and
            // summary are then read back.
            CourseDraft edit { .categoryId = first.learningCategoryId,
                .title = QStringLiteral("Contract course"),
                .summary = QStringLiteral("Made by a test"),
                .description = QStringLiteral("  # Notes\n"),
                .level = QStringLiteral("beginner"),
                .instructorId = first.instructorId,
                .access = QStringLiteral("open"),
                .status = QStringLiteral("published"),
                .notify = true };
            runTask(s.learning.saveCourse(id, edit));
            const AdminCourseDetail saved = runTask(s.learning.course(id));
            QCOMPARE(saved.course.status.text, QStringLiteral("published"));
            QCOMPARE(saved.level, std::optional(QStringLiteral("beginner")));
            QCOMPARE(saved.summary, std::optional(QStringLiteral("Made by a test")));
            QCOMPARE(apiError(s.learning.course(999999)).statusCode(), 404);
        } },
    { "enrolments: a member enrolled and removed",
        [](LearningSession &s) {
            const qint64 id = s.newCourse(QStringLiteral("Contract enrolment"));
            // Course 1 of the demo serves as a source of a member's id, as it has enrolments. The
            // id of an enrolment entry is the one that enrol and unenrol take for the member.
            const AdminCourseDetail seeded = runTask(s.learning.course(1));
            QVERIFY(!seeded.enrolments.empty());
            const qint64 member = seeded.enrolments.front().id;
            runTask(s.learning.enrol(id, { member }));
            AdminCourseDetail course = runTask(s.learning.course(id));
            QCOMPARE(course.enrolments.size(), std::size_t(1));
            // Both fields are optional in the reply. They are checked here because the server must
            // fill them in itself; the request carried just the member's id.
            QVERIFY(course.enrolments.front().enrolledAt && course.enrolments.front().source);
            runTask(s.learning.unenrol(id, member, QStringLiteral("Asked to leave")));
            QVERIFY(runTask(s.learning.course(id)).enrolments.empty());
        } },
    { "trash: a course restored and another purged",
        [](LearningSession &s) {
            // Two courses are made so that one can be restored and the other purged, as neither
            // step can follow the other on the same item.
            const qint64 kept = s.newCourse(QStringLiteral("Contract restored"));
            const qint64 gone = s.newCourse(QStringLiteral("Contract purged"));
            runTask(s.learning.deleteCourse(kept, QStringLiteral("Old")));
            runTask(s.learning.deleteCourse(gone, QStringLiteral("Old")));
            // Asking without a type must give the trash of the courses. The type named in the
            // reply is passed on to restore and purge, as the app would do after opening the page.
            const TrashPage page = runTask(s.learning.trash(std::nullopt));
            QCOMPARE(page.type, QStringLiteral("course"));
            QVERIFY(page.retentionDays > 0 && page.types.size() >= 2);
            runTask(s.learning.restore(
                page.type, s.trashedId(page.type, QStringLiteral("Contract restored"))));
            QVERIFY(s.course(QStringLiteral("Contract restored")));
            runTask(s.learning.purge(page.type,
                s.trashedId(page.type, QStringLiteral("Contract purged")),
                QStringLiteral("Duplicate")));
            // A purged course must be missing from the trash and from the course list. Checking
            // the trash alone would also pass if the course had been restored.
            QVERIFY(!s.inTrash(page.type, QStringLiteral("Contract purged")));
            QVERIFY(!s.course(QStringLiteral("Contract purged")));
        } },
    { "topics: paged, filtered by course, with the courses and the right",
        [](LearningSession &s) {
            const LearningTopicsPage first = runTask(s.extras.topics(std::nullopt, 1));
            // The demo must have more than one page of topics. The topic helper's paging and the
            // request for page 2 below depend on it.
            QVERIFY(!first.data.empty() && first.lastPage > 1);
            QVERIFY(*first.total > qint64(first.data.size()));
            QVERIFY(first.canManage);
            QVERIFY(!first.courses.empty());
            const qint64 course = first.courses.front().id;
            const LearningTopicsPage one = runTask(s.extras.topics(course, 1));
            // Filtering by one course must lower the total. If the filter were ignored, the two
            // totals would be equal.
            QVERIFY(*one.total < *first.total);
            QCOMPARE(runTask(s.extras.topics(std::nullopt, 2)).currentPage, 2);
        } },
    { "topics: added at the end of its course",
        [](LearningSession &s) {
            const qint64 course = runTask(s.extras.topics(std::nullopt, 1)).courses.front().id;
            const TopicBody body { .courseId = course, .title = QStringLiteral("Contract topic") };
            QVERIFY(!runTask(s.extras.saveTopic(std::nullopt, body)).isEmpty());
            const std::optional<LearningTopic> made = s.topic(QStringLiteral("Contract topic"));
            // No position is sent, so the server has to choose one. The course already has topics,
            // so the new one must get a place after the first. The position is converted to a
            // number before it is compared.
            QVERIFY(made && made->position.toLongLong() > 1);
            // The body has a course but no title, which leaves the title as the reason for the
            // refusal.
            const TopicBody blank { .courseId = course };
            QCOMPARE(apiError(s.extras.saveTopic(std::nullopt, blank)).statusCode(), 422);
        } },
    { "topics: edited",
        [](LearningSession &s) {
            const std::optional<LearningTopic> topic = s.topic(QStringLiteral("Basics"));
            QVERIFY(topic && topic->id);
            // The title is sent again with the new description, and the course is left out: the
            // topic is named by its id. The topic is then found by its title, so the title must
            // stay the same.
            const TopicBody body { .title = QStringLiteral("Basics"),
                .description = QStringLiteral("Where to start"),
                .position = 1 };
            runTask(s.extras.saveTopic(*topic->id, body));
            QCOMPARE(
                s.topic(QStringLiteral("Basics"))->description, QStringLiteral("Where to start"));
        } },
    { "topics: deleted with a reason",
        [](LearningSession &s) {
            const std::optional<LearningTopic> topic = s.topic(QStringLiteral("Practice"));
            // The reply describes what deleting the topic would affect, and the text must be there
            // before the deletion. The id is optional in the client's type and is checked before
            // it is used.
            QVERIFY(topic && topic->id && !topic->deleteImpact.isEmpty());
            runTask(s.extras.deleteTopic(*topic->id, QStringLiteral("Merged")));
            QVERIFY(!s.topic(QStringLiteral("Practice")));
        } },
    { "instructors: searched, with their counts",
        [](LearningSession &s) {
            const InstructorsPage all = runTask(s.extras.instructors(QString(), 1));
            QVERIFY(!all.data.empty() && all.canManage);
            QVERIFY(all.data.front().courses.toLongLong() > 0);
            // The name must narrow the search, so its total has to be below that of the empty
            // search. The check needs at least one instructor who does not match.
            QVERIFY(*runTask(s.extras.instructors(QStringLiteral("baraka"), 1)).total < *all.total);
        } },
    { "instructors: candidates need 2 letters",
        [](LearningSession &s) {
            const std::vector<InstructorCandidate> found
                = runTask(s.extras.candidates(QStringLiteral("amina")));
            // Exactly one candidate is expected, which holds as long as this member has no
            // instructor access. This row therefore has to stay above the one that grants it.
            QCOMPARE(found.size(), std::size_t(1));
            QCOMPARE(found.front().email, QStringLiteral("amina@example.com"));
            QCOMPARE(apiError(s.extras.candidates(QStringLiteral("a"))).statusCode(), 422);
        } },
    { "instructors: access given, then the member is no candidate",
        [](LearningSession &s) {
            const qint64 amina
                = runTask(s.extras.candidates(QStringLiteral("amina"))).front().id.value();
            runTask(s.extras.grantInstructor(amina));
            QVERIFY(s.instructor(QStringLiteral("amina@example.com")));
            // Once access is given, the member must be listed as an instructor and be gone from
            // the candidates. A second grant is then refused with 422, so nobody is entered twice.
            QVERIFY(runTask(s.extras.candidates(QStringLiteral("amina"))).empty());
            QCOMPARE(apiError(s.extras.grantInstructor(amina)).statusCode(), 422);
        } },
    { "instructors: access taken away with a reason",
        [](LearningSession &s) {
            // Uses the access given by the row above when it is there and grants it otherwise. The
            // row can thus run alone, picked by its name, as well as in the full table.
            std::optional<InstructorRow> made = s.instructor(QStringLiteral("amina@example.com"));
            if (!made) {
                runTask(s.extras.grantInstructor(
                    runTask(s.extras.candidates(QStringLiteral("amina"))).front().id.value()));
                made = s.instructor(QStringLiteral("amina@example.com"));
            }
            runTask(s.extras.revokeInstructor(made->id.value(), QStringLiteral("Left")));
            QVERIFY(!s.instructor(QStringLiteral("amina@example.com")));
        } },
    { "a team admin without rights: read-only and refused with 403",
        [](LearningSession &s) {
            // Signs in as another account on the same platform, and the same repositories then
            // send their requests for it. This account is on the team but lacks the rights to
            // manage the courses.
            s.platform.signIn(QStringLiteral("rehema@example.com"));
            const LearningAdminOverview overview = runTask(s.learning.overview());
            QVERIFY(!overview.canManage && !overview.canTrash && !overview.canManageRooms);
            QCOMPARE(apiError(s.learning.setGuestLinks(true)).statusCode(), 403);
            QCOMPARE(apiError(s.learning.trash(std::nullopt)).statusCode(), 403);
            // Reading the topics is still allowed, with the flag saying that nothing can be
            // changed. The refusals around it are 403, for a missing right, and not the 422 that
            // invalid input gets in the rows above.
            QVERIFY(!runTask(s.extras.topics(std::nullopt, 1)).canManage);
            QCOMPARE(apiError(s.extras.deleteTopic(1, QStringLiteral("Old"))).statusCode(), 403);
            QCOMPARE(apiError(s.extras.grantInstructor(7)).statusCode(), 403);
            // The session is shared, so the admin is signed in again before the row ends. Anything
            // run later on it needs the admin's rights.
            s.platform.signIn(kDemoAdmin);
        } },
};

} // namespace admin_learning_contract

// Runs the table on a shared session and adds one test of its own that looks at the result from
// the member's side. That test stands outside the table because it needs a platform of its own.
class AdminLearningContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Both the start of the platform and the sign-in are inside this call, so an exception
        // from either is handled in the same way as one from a row.
        contract_rows::run([&] {
            m_session = std::make_unique<admin_learning_contract::LearningSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(admin_learning_contract::kRows); }
    void calls() { contract_rows::runRow(admin_learning_contract::kRows, *m_session); }

    // What the admin saves shows on the member side.
    void savedCoursesAndEnrolmentsReachMembers()
    {
        // A second platform is started here, as the test ends signed in as a member. On the shared
        // session that would take the admin's rights from whatever runs next. It also starts from
        // the demo's own data, without the changes of the rows.
        contract_rows::run([&] {
            admin_learning_contract::LearningSession s;
            s.platform.signIn(kDemoAdmin);
            const qint64 id = s.newCourse(QStringLiteral("Contract for members"));
            // The member enrolled here is the first one of course 1. That must be the account
            // signed in below, or the new course would not appear among its courses.
            const qint64 member = runTask(s.learning.course(1)).enrolments.front().id;
            runTask(s.learning.enrol(id, { member }));
            s.platform.signIn(kDemoMember);
            // The member's repository is read from the same container, so it talks to the platform
            // that holds the new enrolment.
            LearningRepository &members = s.platform.container.read(learningRepositoryProvider);
            const auto mine = runTask(members.courses(QString(), true));
            // The title is looked for among all the courses returned, since the member may have
            // others and their order does not matter here.
            QVERIFY(std::any_of(mine.begin(), mine.end(),
                [](const auto &c) { return c.title == QStringLiteral("Contract for members"); }));
        });
    }

private:
    std::unique_ptr<admin_learning_contract::LearningSession> m_session;
};

ZELQA_TEST(AdminLearningContractTest);
#include "admin_learning_contract_test.moc"
