// The author's side of research against the demo platform: every endpoint the editor calls
// answers in a shape the client reads, and each change shows in the draft read after it.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_exception.h"
#include "data/member/research_author_repository.h"
#include "data/member/research_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace research_author_contract {

// Keeps the order in which the draft lists its chapters, so comparing the result with an expected
// vector checks both which chapters exist and their sequence. A draft without chapters gives an
// empty vector.
std::vector<qint64> chapterIds(const ResearchDraft &draft)
{
    std::vector<qint64> ids;
    for (const DraftChapter &chapter : draft.chapters) {
        ids.push_back(chapter.id);
    }
    return ids;
}

// The test slots share one signed-in platform and run in declaration order, so the papers the
// member already has are read before the later slots add drafts. The long test leaves its
// submitted draft on the server, while the refusal test deletes the one it makes.
class ResearchAuthorContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_platform = std::make_unique<DemoPlatform>();
            m_platform->signIn(kDemoMember);
        });
    }

    // Destroys the platform once the last test has run, so author() and research() must not be
    // called after this point.
    void cleanupTestCase() { m_platform.reset(); }

    // Every paper of "My Research" opens in the editor; the one sent back carries its note.
    void theAuthorsPapersRead()
    {
        contract_rows::run([&] {
            const auto rows = runTask(research().mine());
            QVERIFY(!rows.empty());
            // Collects over all rows: one paper must have both the note and the changes_requested
            // status. A note on one paper and the status on another would not satisfy the check
            // after the loop.
            bool noted = false;
            for (const MyResearchRow &row : rows) {
                const ResearchDraft draft = runTask(author().get(row.id));
                QCOMPARE(draft.title, row.title);
                QCOMPARE(draft.status, row.status);
                // The server's edit flag and the status the client derives must agree for each
                // paper, whatever state it is in.
                QCOMPARE(draft.canEdit, draft.isWithAuthor());
                noted = noted || (draft.reviewNote && draft.status == u"changes_requested");
            }
            QVERIFY(noted);
            QVERIFY(!runTask(author().categories()).empty());
        });
    }

    // From a new draft through every change to the hand-over, each read back.
    void aDraftFromStartToReview()
    {
        contract_rows::run([&] {
            ResearchAuthorRepository &repo = author();
            const ResearchDraft created = runTask(repo.create(QStringLiteral("Cassava storage")));
            QVERIFY(created.canEdit && !created.canSubmit && created.chapters.empty());
            const qint64 id = created.id;
            const std::vector<MyResearchRow> rows = runTask(research().mine());
            // The new draft must also turn up in the author's own list, which comes from the other
            // repository.
            QVERIFY(std::any_of(
                rows.begin(), rows.end(), [id](const MyResearchRow &row) { return row.id == id; }));

            // front() needs at least one category; theAuthorsPapersRead checks that the list is
            // not empty.
            const qint64 area = runTask(repo.categories()).front().id;
            ResearchDraft draft = runTask(
                repo.updateDetails(id, QStringLiteral("Cassava"), area, QStringLiteral("S")));
            QCOMPARE(draft.categoryId, area);
            QVERIFY(draft.category);
            // Passing no category and an empty summary clears the values set just before. Both
            // must read back as absent, not as an empty string or a leftover id.
            draft = runTask(
                repo.updateDetails(id, QStringLiteral("Cassava"), std::nullopt, QString()));
            QVERIFY(!draft.categoryId && !draft.summary);

            runTask(repo.addChapter(id, QStringLiteral("One")));
            runTask(repo.addChapter(id, QStringLiteral("Two")));
            draft = runTask(repo.get(id));
            // These ids stay in creation order, One then Two, and are not refreshed after the
            // reorder. From here on chapters[0] is always the chapter created as One, even though
            // it moves to index 1 of the draft.
            const std::vector<qint64> chapters = chapterIds(draft);
            QCOMPARE(chapters.size(), std::size_t(2));
            runTask(repo.renameChapter(chapters[0], QStringLiteral("First")));
            // The call takes the chapter ids in their new order, so Two comes first and First
            // second.
            runTask(repo.reorder(id, DraftLevel::chapter, { chapters[1], chapters[0] }));
            draft = runTask(repo.get(id));
            QCOMPARE(chapterIds(draft), (std::vector<qint64> { chapters[1], chapters[0] }));
            // The rename was made by id, so the new title must have moved with its chapter to
            // index 1.
            QCOMPARE(draft.chapters[1].title, QStringLiteral("First"));

            const DraftSection a = runTask(repo.addSection(chapters[0], QStringLiteral("A")));
            const DraftSection b = runTask(repo.addSection(chapters[0], QStringLiteral("B")));
            QCOMPARE(a.words, 0);
            // The body begins and ends with a line break to prove that outer whitespace survives
            // the round trip, while the word count still comes to 3.
            runTask(repo.saveSection(
                a.id, QStringLiteral("A1"), QStringLiteral("\nthree words here\n")));
            const DraftSection read = runTask(repo.section(a.id));
            QCOMPARE(read.heading, QStringLiteral("A1"));
            // A missing body becomes an empty string here, so it fails the comparison instead of
            // being dereferenced.
            QCOMPARE(read.body.value_or(QString()), QStringLiteral("\nthree words here\n"));
            QCOMPARE(read.words, 3);
            // The section level still takes the paper's id; the level says what the listed ids
            // are. Both sections belong to chapters[0], now second in the draft, which is why the
            // next check looks at index 1.
            runTask(repo.reorder(id, DraftLevel::section, { b.id, a.id }));
            QCOMPARE(runTask(repo.get(id)).chapters[1].sections.front().id, b.id);
            // After these two deletions the draft holds one chapter, First, with the single
            // section A1.
            runTask(repo.deleteSection(b.id));
            runTask(repo.deleteChapter(chapters[1]));

            const QString pasted = runTask(repo.importContent(
                id, { .text = QStringLiteral("\n# Pasted\n\n## Part\n\nSome text.\n") }));
            QVERIFY(!pasted.isEmpty());
            // The directory and its file are removed when this object goes out of scope, so it has
            // to outlive the import that reads the file.
            QTemporaryDir dir;
            QFile file(dir.filePath(QStringLiteral("notes.md")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("# From a file\n\n## Notes\n\nText.\n");
            // Closing flushes the buffered text to disk before the import opens the same path.
            file.close();
            runTask(repo.importContent(id, { .filePath = file.fileName() }));
            draft = runTask(repo.get(id));
            // First is left from before, and each of the two imports adds one chapter from its
            // top-level heading: 1 + 1 + 1 = 3.
            QCOMPARE(draft.chapters.size(), std::size_t(3));
            QVERIFY(draft.canSubmit);

            QVERIFY(!runTask(repo.submit(id)).isEmpty());
            draft = runTask(repo.get(id));
            QVERIFY(!draft.canEdit && !draft.isWithAuthor());
            // Once submitted the draft is closed to its author, so a change must be refused by the
            // server and not merely hidden by the canEdit flag.
            const ApiException refused
                = contract_rows::apiError(repo.addChapter(id, QStringLiteral("Late")));
            QCOMPARE(refused.statusCode(), 403);
        });
    }

    // The server's refusals carry the field the editor shows.
    void refusalsNameTheirField()
    {
        contract_rows::run([&] {
            // The title is a single space, not an empty string, so a title of whitespace alone has
            // to be refused too.
            const ApiException empty
                = contract_rows::apiError(author().create(QStringLiteral(" ")));
            QVERIFY(!empty.firstError(QStringLiteral("title")).isEmpty());
            // This draft needs a valid title so that the next refusal can only concern the
            // imported content.
            const qint64 id = runTask(author().create(QStringLiteral("Short-lived"))).id;
            const ApiException blank = contract_rows::apiError(
                author().importContent(id, { .text = QStringLiteral(" ") }));
            QVERIFY(!blank.firstFieldError().isEmpty());
            runTask(author().deleteDraft(id));
            // A deleted draft must be gone for its own author as well, which the server reports as
            // 404.
            QCOMPARE(contract_rows::apiError(author().get(id)).statusCode(), 404);
        });
    }

private:
    ResearchAuthorRepository &author()
    {
        // Dereferences m_platform, so it is valid only between initTestCase and cleanupTestCase.
        return m_platform->container.read(researchAuthorRepositoryProvider);
    }
    ResearchRepository &research()
    {
        return m_platform->container.read(researchRepositoryProvider);
    }

    std::unique_ptr<DemoPlatform> m_platform;
};

ZELQA_TEST(ResearchAuthorContractTest);

} // namespace research_author_contract

#include "research_author_contract_test.moc"
