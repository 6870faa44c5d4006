// The research repository against the demo platform server: every reply of the library it
// serves must be readable, and a mark must change what the server reports.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_exception.h"
#include "data/member/research_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace research_contract {

// All slots read through one platform signed in as the demo member. Only aMarkChangesTheProgress
// alters what the server holds, and it takes its mark back at the end, so the other slots do not
// depend on it.
class ResearchContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_platform = std::make_unique<DemoPlatform>();
            // A failed check here leaves only the lambda, but it still marks initTestCase as
            // failed, and Qt Test then skips the test slots.
            QVERIFY(m_platform->signIn(kDemoMember).user.canWriteResearch);
        });
    }

    void cleanupTestCase() { m_platform.reset(); }

    // From the home through every area and paper to every chapter, following the links the
    // replies give.
    void theWholeLibraryReads()
    {
        ResearchRepository &research = repository();
        const ResearchHome home = runTask(research.home());
        QVERIFY(!home.categories.empty() && !home.recent.empty());
        // A card without a percentage counts as 0, so at least one card must carry real progress.
        QVERIFY(std::any_of(home.continueReading.begin(), home.continueReading.end(),
            [](const ResearchCard &card) { return card.percent.value_or(0) > 0; }));

        // Slugs are gathered from the area pages first and followed afterwards. A paper listed
        // under two areas would simply be read twice.
        QStringList papers;
        for (const ResearchCategoryRow &area : home.categories) {
            const ResearchCategoryPage page = runTask(research.category(area.slug));
            // The area's count must equal the number of cards on its page, so the page has to hold
            // the whole area. The cast gives both sides the same type, which QCOMPARE needs.
            QCOMPARE(qint64(page.items.size()), area.count);
            for (const ResearchCard &card : page.items) {
                papers << card.slug;
            }
        }
        for (const QString &slug : std::as_const(papers)) {
            const ResearchDetail detail = runTask(research.detail(slug));
            QVERIFY(!detail.chapters.empty());
            for (std::size_t i = 0; i < detail.chapters.size(); ++i) {
                const ResearchChapterRef &ref = detail.chapters[i];
                const ResearchChapterContent chapter = runTask(research.chapter(slug, ref.id));
                QCOMPARE(chapter.sections.size(), ref.sections.size());
                // The neighbours must follow the order of the detail's chapter list. With three
                // chapters, index 0 has only a next, index 1 has both and index 2 has only a prev.
                QCOMPARE(chapter.prev.has_value(), i > 0);
                QCOMPARE(chapter.next.has_value(), i + 1 < detail.chapters.size());
                // The last chapter has no next, so the id is compared only where there is one.
                if (chapter.next) {
                    QCOMPARE(chapter.next->id, detail.chapters[i + 1].id);
                }
            }
        }
    }

    // A mark is what the detail's progress and the chapter's marks then report; unmarking
    // puts both back.
    void aMarkChangesTheProgress()
    {
        ResearchRepository &research = repository();
        const QString slug = runTask(research.home()).recent.front().slug;
        // The baseline has to be read before the mark, because both the rise and the return to the
        // old percentage are measured against it.
        const ResearchDetail before = runTask(research.detail(slug));
        const qint64 chapterId = before.chapters.front().id;
        const qint64 section = runTask(research.chapter(slug, chapterId)).sections.front().id;

        // The section must not be marked beforehand, or the percentage could not rise. Counting
        // exactly one occurrence also catches an id that is listed twice.
        const ResearchMarkResult marked = runTask(research.markSection(slug, section, true));
        QVERIFY(std::count(marked.done.begin(), marked.done.end(), section) == 1);
        QVERIFY(marked.percent > before.percent);
        QCOMPARE(runTask(research.detail(slug)).percent, marked.percent);
        // The comparison covers order as well as content: the chapter must list the same done ids
        // in the same sequence as the reply to the mark.
        QCOMPARE(runTask(research.chapter(slug, chapterId)).doneSectionIds, marked.done);

        // Restores the member's progress. A check that fails above returns from the slot first and
        // leaves the section marked.
        const ResearchMarkResult unmarked = runTask(research.markSection(slug, section, false));
        QVERIFY(std::count(unmarked.done.begin(), unmarked.done.end(), section) == 0);
        QCOMPARE(unmarked.percent, before.percent);
    }

    void myResearchRows()
    {
        const std::vector<MyResearchRow> rows = runTask(repository().mine());
        QVERIFY(!rows.empty());
        // all_of is true for an empty list, so the check that there are rows has to come first.
        QVERIFY(std::all_of(
            rows.begin(), rows.end(), [](const MyResearchRow &row) { return row.id != 0; }));
        QVERIFY(std::any_of(
            rows.begin(), rows.end(), [](const MyResearchRow &row) { return row.reviewNote; }));
    }

    void anUnknownPaperIsNotFound()
    {
        try {
            runTask(repository().detail(QStringLiteral("no-such-paper")));
            // Reached only when no exception was thrown; an unknown slug must not yield an empty
            // paper.
            QFAIL("the call succeeded");
        } catch (const ApiException &error) {
            QCOMPARE(error.statusCode(), 404);
        }
    }

private:
    ResearchRepository &repository()
    {
        return m_platform->container.read(researchRepositoryProvider);
    }

    std::unique_ptr<DemoPlatform> m_platform;
};

ZELQA_TEST(ResearchContractTest);

} // namespace research_contract

#include "research_contract_test.moc"
