// Team tasks and the team notes board against the demo platform server: a reply the server
// sends that the client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/admin_tasks_repository.h"
#include "data/admin/team_notes_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace admin_tasks_contract {

/// The platform with an admin signed in; rows that change data make what they change.
struct TeamSession
{
    // Members are built in the order they are declared, so the platform stays first: the two
    // references below are read from its container.
    DemoPlatform platform;
    AdminTasksRepository &tasks = platform.container.read(adminTasksRepositoryProvider);
    TeamNotesRepository &notes = platform.container.read(teamNotesRepositoryProvider);

    /// A task given by the signed-in admin to the first other person of the team.
    qint64 newTask(const QString &title)
    {
        // The assignee is the last person listed, so the list must not be empty; the update row
        // compares against the same people.back().
        const std::vector<AdminTaskPerson> people = runTask(tasks.people());
        const std::optional<qint64> id = runTask(tasks.create({ .title = title,
            .priority = QStringLiteral("high"),
            .dueAt = QStringLiteral("2030-01-15"),
            .assignedTo = people.back().id }));
        // Throws because QVERIFY leaves through a bare return, which does not fit a function with
        // a result; contract_rows::run turns the exception into a failed row.
        if (!id) {
            throw std::runtime_error("the new task's id is missing");
        }
        return *id;
    }

    // Loads the board anew on each call, so the answer shows the server's state after the latest
    // change. The text must match exactly; the first match is copied out, as the board is local,
    // and no match gives nullopt.
    [[nodiscard]] std::optional<TeamNote> note(const QString &body)
    {
        const std::vector<TeamNote> board = runTask(notes.notes());
        const auto it = std::find_if(
            board.begin(), board.end(), [&](const TeamNote &n) { return n.body == body; });
        return it == board.end() ? std::nullopt : std::optional(*it);
    }
};

using contract_rows::apiError;

using Row = contract_rows::Row<TeamSession>;

// The rows share one session and one server, so what a row changes stays for the rows after it.
// The lambdas must capture nothing, as Row keeps a plain function pointer.
const Row kRows[] = {
    { "tasks: views, counts and pages",
        [](TeamSession &s) {
            const AdminTaskPage mine
                = runTask(s.tasks.tasks(QString(), QStringLiteral("any"), QStringLiteral("mine")));
            QVERIFY(!mine.data.empty());
            QVERIFY(mine.canSeeAll);
            QCOMPARE(mine.countOf(QStringLiteral("mine")), mine.total);
            QVERIFY(mine.countOf(QStringLiteral("all")) >= mine.countOf(QStringLiteral("given")));
            // Page 2 is asked for next and its front() is read, so the admin's own list has to run
            // past one page.
            QVERIFY(mine.hasMore());
            const AdminTaskPage second = runTask(
                s.tasks.tasks(QString(), QStringLiteral("any"), QStringLiteral("mine"), 2));
            QCOMPARE(second.currentPage, 2);
            // Were the page number ignored, the first page would come again with the same first
            // id.
            QVERIFY(second.data.front().id != mine.data.front().id);
            const AdminTaskPage done
                = runTask(s.tasks.tasks(QString(), QStringLiteral("done"), QStringLiteral("all")));
            // all_of also holds for an empty list, so this checks that no other status slips in,
            // not that finished tasks exist.
            QVERIFY(std::all_of(done.data.begin(), done.data.end(),
                [](const AdminTaskRow &t) { return t.status.is(AdminTaskStatus::Done); }));
            // Sections count from 0, so this is the second word: "Call the bank" gives "the".
            // Taking it from a listed title means the search has at least one task to find.
            const QString word = mine.data.front().title.section(u' ', 1, 1);
            const AdminTaskPage found
                = runTask(s.tasks.tasks(word, QStringLiteral("any"), QStringLiteral("all")));
            QVERIFY(!found.data.empty());
            QVERIFY(std::all_of(found.data.begin(), found.data.end(), [&](const AdminTaskRow &t) {
                return t.title.contains(word, Qt::CaseInsensitive);
            }));
        } },
    { "task, people, create, update",
        [](TeamSession &s) {
            const std::vector<AdminTaskPerson> people = runTask(s.tasks.people());
            QVERIFY(people.size() >= 2);
            QVERIFY(people.front().jobTitle);
            const qint64 id = s.newTask(QStringLiteral("Contract: renew the lease"));
            AdminTaskRow task = runTask(s.tasks.task(id));
            QCOMPARE(task.title, QStringLiteral("Contract: renew the lease"));
            QCOMPARE(task.priorityLabel, QStringLiteral("High"));
            QCOMPARE(task.dueAt, std::optional(QStringLiteral("2030-01-15")));
            QCOMPARE(task.assignedTo, std::optional(people.back().id));
            QVERIFY(task.assigneeName && task.creatorName && task.canEdit && task.canMove);
            // An update does not leave omitted fields alone: dueAt and assignedTo are left out
            // here and read back empty below, so a caller that wants to keep them must send them
            // again.
            runTask(s.tasks.update(id,
                { .title = QStringLiteral("Contract: lease renewed"),
                    .description = QStringLiteral("Signed.") }));
            task = runTask(s.tasks.task(id));
            QCOMPARE(task.description, std::optional(QStringLiteral("Signed.")));
            QVERIFY(!task.dueAt && !task.assignedTo); // cleared by their nulls
            QCOMPARE(apiError(s.tasks.create({ .title = QString() })).errors()->first().first,
                QStringLiteral("title"));
        } },
    { "setStatus, comment, remove",
        [](TeamSession &s) {
            const qint64 id = s.newTask(QStringLiteral("Contract: file the returns"));
            runTask(s.tasks.setStatus(id, QStringLiteral("in_progress")));
            runTask(s.tasks.comment(id, QStringLiteral("On it.")));
            const AdminTaskRow task = runTask(s.tasks.task(id));
            QCOMPARE(task.status.text, QStringLiteral("in_progress"));
            QCOMPARE(task.statusLabel, QStringLiteral("In progress"));
            QCOMPARE(task.comments.size(), 1u);
            QVERIFY(task.comments.front().mine && task.comments.front().createdAgo);
            QCOMPARE(task.commentsCount, 1);
            // Expects a refusal while the task is in progress; if the call went through, apiError
            // would throw and fail the row.
            QCOMPARE(apiError(s.tasks.setStatus(id, QStringLiteral("open"))).statusCode(), 422);
            runTask(s.tasks.remove(id));
            QCOMPARE(apiError(s.tasks.task(id)).statusCode(), 404);
        } },
    { "notes: add, save, pin, remove",
        [](TeamSession &s) {
            const std::vector<TeamNote> board = runTask(s.notes.notes());
            // The demo board itself must hold a pinned note in another colour than the pale
            // yellow, and below a note that the admin may not change.
            QVERIFY(std::any_of(board.begin(), board.end(), [](const TeamNote &n) {
                return n.pinned && n.background != TeamNote::kPaleYellow;
            }));
            QVERIFY(std::any_of(
                board.begin(), board.end(), [](const TeamNote &n) { return !n.canChange; }));
            runTask(s.notes.add(QStringLiteral("Contract note"), QStringLiteral("pink")));
            std::optional<TeamNote> added = s.note(QStringLiteral("Contract note"));
            QVERIFY(added && added->canChange && added->creatorName);
            QCOMPARE(added->color, QStringLiteral("pink"));
            // note() searches by text and the save changes the text, so the next lookup has to use
            // the new wording.
            runTask(s.notes.save(
                added->id, QStringLiteral("Contract note, saved"), QStringLiteral("blue")));
            const std::optional<TeamNote> saved = s.note(QStringLiteral("Contract note, saved"));
            QVERIFY(saved && saved->edited && saved->editorName);
            // This flips the pin instead of setting it, so a new note has to start unpinned for
            // one call to leave it pinned.
            runTask(s.notes.togglePin(saved->id));
            QVERIFY(s.note(QStringLiteral("Contract note, saved"))->pinned);
            QCOMPARE(
                apiError(s.notes.add(QStringLiteral("x"), QStringLiteral("orange"))).statusCode(),
                422);
            runTask(s.notes.remove(saved->id));
            QVERIFY(!s.note(QStringLiteral("Contract note, saved")));
        } },
};

} // namespace admin_tasks_contract

class AdminTasksContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A server that does not start or a refused sign-in throws; run turns that into a failure
        // here, and Qt Test then skips the rows, which would otherwise use an empty m_session.
        contract_rows::run([&] {
            m_session = std::make_unique<admin_tasks_contract::TeamSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    // Each data row carries just the index of its entry, so calls_data and calls must be given the
    // same table.
    void calls_data() { contract_rows::addRows(admin_tasks_contract::kRows); }
    void calls() { contract_rows::runRow(admin_tasks_contract::kRows, *m_session); }

private:
    std::unique_ptr<admin_tasks_contract::TeamSession> m_session;
};

ZELQA_TEST(AdminTasksContractTest);
#include "admin_tasks_contract_test.moc"
