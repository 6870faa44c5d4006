// The research review against the demo platform server: a reply the server sends that the
// client cannot read, or a request the server does not answer, fails its row. The author's
// side reads the same papers, so a decision shows in "My Research".

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/admin_research_repository.h"
#include "data/member/research_author_repository.h"
#include "data/member/research_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace admin_research_contract {

/// The platform with both demo accounts signed in; rows switch between them.
struct ReviewSession
{
    // Declared first because members are built in declaration order, and `review` below reads from
    // `platform.container` while the session is being built.
    DemoPlatform platform;
    QString adminToken;
    QString memberToken;
    // One repository serves both accounts. Who a call counts as depends on the token last set, so
    // the same `review` gives the refusal in the last row.
    AdminResearchRepository &review = platform.container.read(adminResearchRepositoryProvider);

    // Both tokens are filled in by `initTestCase`, so neither switch is of use before that has
    // run.
    void asAdmin() { platform.useToken(adminToken); }
    void asMember() { platform.useToken(memberToken); }

    /// The member's row of `id` in "My Research"; fails when it is not there.
    MyResearchRow mine(qint64 id)
    {
        // The member's token is needed for this one read. The admin's is put back before the
        // search, so the throw below still leaves the session as the rows expect it.
        asMember();
        const auto rows = runTask(platform.container.read(researchRepositoryProvider).mine());
        asAdmin();
        const auto it = std::find_if(
            rows.begin(), rows.end(), [id](const MyResearchRow &row) { return row.id == id; });
        if (it == rows.end()) {
            throw std::runtime_error("the paper is not in My Research");
        }
        // Returned as a copy, since `rows` ends with this call.
        return *it;
    }

    /// A new paper of the member's with one written section, submitted for review.
    qint64 submitted(const QString &title)
    {
        // Leaves the admin signed in, so a row can go straight on with `review`.
        asMember();
        ResearchAuthorRepository &author
            = platform.container.read(researchAuthorRepositoryProvider);
        const qint64 id = runTask(author.create(title)).id;
        runTask(author.addChapter(id, QStringLiteral("Introduction")));
        // The chapter's id is taken from a fresh read of the paper. The paper is new and has had
        // one chapter added, so the front one is it.
        const qint64 chapter = runTask(author.get(id)).chapters.front().id;
        const DraftSection section = runTask(author.addSection(chapter, QStringLiteral("Aims")));
        // Writing the section is a step of its own: `addSection` gives the id, and this call
        // stores the body that the detail row later compares.
        runTask(author.saveSection(section.id, QStringLiteral("Aims"), QStringLiteral("**Why**")));
        runTask(author.submit(id));
        asAdmin();
        return id;
    }

    // Looks for the paper in one reply of the queue, with the filters as given. An empty `search`
    // leaves the status as the one filter the rows are testing.
    [[nodiscard]] bool queued(const QString &status, const QString &search, qint64 id)
    {
        const ReviewQueue queue = runTask(review.queue(status, search));
        return std::any_of(queue.data.begin(), queue.data.end(),
            [id](const ReviewResearch &r) { return r.id == id; });
    }
};

using contract_rows::apiError;
using Row = contract_rows::Row<ReviewSession>;

// The rows share one session and one server, so what a row changes is still there for the next.
// Each row that needs a paper submits its own, and each expects to start as the admin.
const Row kRows[] = {
    { "queue: a submission waits under review, found by title and author",
        [](ReviewSession &s) {
            const qint64 id = s.submitted(QStringLiteral("Contract paper, queued"));
            const ReviewQueue waiting
                = runTask(s.review.queue(QStringLiteral("review"), QString()));
            // At least one, not exactly one, because papers from other rows or from the demo data
            // may be waiting too.
            QVERIFY(waiting.reviewCount >= 1);
            QVERIFY(s.queued(QStringLiteral("review"), QString(), id));
            // "queued" is a word of this paper's title. "amina" on the next line is not, so that
            // hit has to come from the author.
            QVERIFY(s.queued(QStringLiteral("all"), QStringLiteral("queued"), id));
            QVERIFY(s.queued(QStringLiteral("review"), QStringLiteral("amina"), id));
            // The paper has the wrong status for this query and the wrong words for the next one,
            // so each filter is shown to leave something out.
            QVERIFY(!s.queued(QStringLiteral("published"), QString(), id));
            QVERIFY(!s.queued(QStringLiteral("review"), QStringLiteral("no such words"), id));
            // Nothing is asserted about these lists. That the server answers and the client can
            // read the reply is the check.
            for (const char *status : { "drafts", "archived" }) {
                runTask(s.review.queue(QString::fromLatin1(status), QString()));
            }
        } },
    { "detail: content, rights and history",
        [](ReviewSession &s) {
            const qint64 id = s.submitted(QStringLiteral("Contract paper, read"));
            const ReviewResearchDetail detail = runTask(s.review.detail(id));
            // The paper's own status is "submitted", while the queue filter that finds it is
            // called "review".
            QCOMPARE(detail.research.status.text, QStringLiteral("submitted"));
            QVERIFY(detail.canManage);
            QCOMPARE(detail.chapters.size(), std::size_t(1));
            // The body must come back as the author's markup, with the asterisks still in it.
            QCOMPARE(detail.chapters.front().sections.front().body, QStringLiteral("**Why**"));
            QCOMPARE(detail.authorEmail, kDemoMember);
            QVERIFY(!detail.history.empty());
        } },
    { "decide: changes reach the author, then publish and unpublish",
        [](ReviewSession &s) {
            const qint64 id = s.submitted(QStringLiteral("Contract paper, decided"));
            // Asking for changes without a note is refused. The paper has to stay under review
            // after that, or the same decision with a note would fail next.
            QCOMPARE(apiError(s.review.decide(id, ReviewDecision::requestChanges, std::nullopt))
                         .statusCode(),
                422);
            QVERIFY(!runTask(
                s.review.decide(id, ReviewDecision::requestChanges, QStringLiteral("Add a map.")))
                         .isEmpty());
            // `mine` reads as the member and returns to the admin, so the calls after it need no
            // switch.
            const MyResearchRow returned = s.mine(id);
            QCOMPARE(returned.status, QStringLiteral("changes_requested"));
            QCOMPARE(returned.reviewNote, QStringLiteral("Add a map."));
            const ReviewResearchDetail noted = runTask(s.review.detail(id));
            // The newest entry is expected last in the history, and it must carry the same note
            // that the author was shown.
            QCOMPARE(noted.history.back().action, QStringLiteral("changes_requested"));
            QCOMPARE(noted.history.back().comment, QStringLiteral("Add a map."));

            s.asMember();
            // The author sends the paper in again before the approval, which, unlike a request for
            // changes, is accepted without a note.
            runTask(s.platform.container.read(researchAuthorRepositoryProvider).submit(id));
            s.asAdmin();
            runTask(s.review.decide(id, ReviewDecision::approve, std::nullopt));
            QCOMPARE(s.mine(id).status, QStringLiteral("published"));
            // The paper is already published, so a second approval is refused.
            QCOMPARE(
                apiError(s.review.decide(id, ReviewDecision::approve, std::nullopt)).statusCode(),
                422);
            runTask(s.review.decide(id, ReviewDecision::unpublish, std::nullopt));
            QVERIFY(!s.queued(QStringLiteral("published"), QString(), id));
        } },
    { "reject",
        [](ReviewSession &s) {
            const qint64 id = s.submitted(QStringLiteral("Contract paper, rejected"));
            runTask(s.review.decide(id, ReviewDecision::reject, std::nullopt));
            // A rejected paper is listed under "archived". It was not published, so there is
            // nothing to unpublish and the server answers 422.
            QVERIFY(s.queued(QStringLiteral("archived"), QString(), id));
            QCOMPARE(
                apiError(s.review.decide(id, ReviewDecision::unpublish, std::nullopt)).statusCode(),
                422);
        } },
    { "delete needs a reason",
        [](ReviewSession &s) {
            const qint64 id = s.submitted(QStringLiteral("Contract paper, deleted"));
            // The refused delete must leave the paper in place, since the next line deletes it
            // with a reason and the 404 after that shows it gone.
            QCOMPARE(apiError(s.review.remove(id, QString())).statusCode(), 422);
            runTask(s.review.remove(id, QStringLiteral("Duplicate")));
            QCOMPARE(apiError(s.review.detail(id)).statusCode(), 404);
        } },
    { "categories: add, edit, delete, and authors are offered them",
        [](ReviewSession &s) {
            // Kept for its size, which the list must have again once the added category is
            // deleted.
            const auto before = runTask(s.review.categories());
            QVERIFY(!before.empty());
            // No id means a new category; the later call with `madeId` edits that one.
            runTask(s.review.saveCategory(
                std::nullopt, QStringLiteral("Contract energy"), std::nullopt, std::nullopt));
            // The name is taken by now, so adding it a second time is refused.
            QCOMPARE(apiError(s.review.saveCategory(std::nullopt, QStringLiteral("Contract energy"),
                                  std::nullopt, std::nullopt))
                         .statusCode(),
                422);
            auto all = runTask(s.review.categories());
            const auto made = std::find_if(
                all.begin(), all.end(), [](const auto &c) { return c.name == u"Contract energy"; });
            QVERIFY(made != all.end());
            // No slug was sent. It has to be made from the name: "Contract energy" gives
            // "contract-energy".
            QCOMPARE(made->slug, QStringLiteral("contract-energy"));
            // Kept by value: `all` is read again below, which frees what `made` points into.
            const qint64 madeId = made->id;
            s.asMember();
            const auto offered
                = runTask(s.platform.container.read(researchAuthorRepositoryProvider).categories());
            // Back to the admin before the check, because a failing QVERIFY leaves the row at once
            // and later rows would run as the member.
            s.asAdmin();
            QVERIFY(std::any_of(offered.begin(), offered.end(),
                [&](const ResearchCategoryChoice &c) { return c.id == madeId; }));

            runTask(s.review.saveCategory(
                madeId, QStringLiteral("Contract power"), QStringLiteral("Grids"), qint64(0)));
            all = runTask(s.review.categories());
            // Saved with 0 as its last argument, the category must now come first in the list.
            QCOMPARE(all.front().name, QStringLiteral("Contract power"));
            QCOMPARE(all.front().description, QStringLiteral("Grids"));
            runTask(s.review.deleteCategory(madeId));
            QCOMPARE(runTask(s.review.categories()).size(), before.size());
            QCOMPARE(apiError(s.review.deleteCategory(madeId)).statusCode(), 404);
        } },
    { "members are refused with 403",
        [](ReviewSession &s) {
            s.asMember();
            // The status is kept and compared after the switch back, so a failure here still
            // leaves the admin signed in. An error without a status becomes 0 and fails the
            // comparison.
            const int status = apiError(s.review.queue(QStringLiteral("review"), QString()))
                                   .statusCode()
                                   .value_or(0);
            s.asAdmin();
            QCOMPARE(status, 403);
        } },
};

} // namespace admin_research_contract

// One session is built for the whole class and handed to each row, so the platform is started
// once.
class AdminResearchContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<admin_research_contract::ReviewSession>();
            m_session->memberToken = m_session->platform.signIn(kDemoMember).token;
            // Signing in also makes that account the current one. The admin comes last, so the
            // first row starts as the admin.
            m_session->adminToken = m_session->platform.signIn(kDemoAdmin).token;
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    // Qt Test calls this before `calls` and then runs `calls` once for each row added here.
    void calls_data() { contract_rows::addRows(admin_research_contract::kRows); }
    // `m_session` is set by now: when `initTestCase` fails, Qt Test does not run the test
    // functions.
    void calls() { contract_rows::runRow(admin_research_contract::kRows, *m_session); }

private:
    std::unique_ptr<admin_research_contract::ReviewSession> m_session;
};

ZELQA_TEST(AdminResearchContractTest);
#include "admin_research_contract_test.moc"
