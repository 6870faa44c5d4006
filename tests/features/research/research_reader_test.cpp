/*
 * Drives a paper's reader screen with clicks against a fake server and checks what it shows before
 * and after the replies come in. The Reading fixture serves three linked chapters, watches the
 * paper's detail and opens the screen on one chapter. Tests of marks wait until loaded() holds,
 * register a reply for the progress POST, click and compare. A plain QCOMPARE right after a click
 * pins what must change at once, while the QTRY forms wait for a reply. The count of detail loads
 * tells when a successful mark's reply has been handled, because such a mark makes the detail load
 * again.
 */
#include "data/member/research_repository.h"
#include "features/research/research_reader_parts.h"
#include "features/research/research_reader_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/markdown_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

namespace research_reader_test {

using namespace std::chrono_literals;

// 56 characters repeated 30 times give 1680, enough text for two such sections to overflow the
// small test window, so that there is something to scroll.
const QString kLong
    = QStringLiteral("The survey ran on tablets and was checked each evening. ").repeated(30);

Json section(int id, const char *heading, const QString &body)
{
    return { { "id", id }, { "heading", heading }, { "body", body.toStdString() } };
}

// The neighbours are passed as Json so that a caller can give nullptr, which is sent as a JSON
// null at either end of the paper. The read section ids sit beside the chapter, not inside its
// sections.
Json chapterReply(int id, const char *title, Json sections, Json prev, Json next, Json done)
{
    return { { "data",
        { { "research_title", "Bed Nets in Kilombero" },
            { "chapter", { { "id", id }, { "title", title }, { "sections", sections } } },
            { "prev", prev }, { "next", next }, { "done_section_ids", done } } } };
}

// Both keys have to be there for the client to accept the reply; the percent itself is not checked
// by these tests.
Json markReply(Json done)
{
    return { { "data", { { "percent", 40 }, { "done_section_ids", done } } } };
}

// A paper of three chapters: the first without sections, the middle one with three (the last
// with an empty body), the last with one.
void serveChapters(FakeServer &server)
{
    server.on(QStringLiteral("GET"), QStringLiteral("/research/nets/chapters/2"),
        FakeReply::json(chapterReply(2, "Introduction", Json::array(), nullptr,
            { { "id", 4 }, { "title", "Methods" } }, Json::array())));
    // Sections 3 and 5 start as read and 7 as unread, so a test can click 7 to mark or 3 to
    // unmark.
    server.on(QStringLiteral("GET"), QStringLiteral("/research/nets/chapters/4"),
        FakeReply::json(chapterReply(4, "Methods",
            { section(3, "Sampling", kLong), section(5, "Measurements", kLong),
                section(7, "Ethics", QString()) },
            { { "id", 2 }, { "title", "Introduction" } }, { { "id", 6 }, { "title", "Findings" } },
            { 3, 5 })));
    server.on(QStringLiteral("GET"), QStringLiteral("/research/nets/chapters/6"),
        FakeReply::json(chapterReply(6, "Findings", { section(9, "Use", QStringLiteral("Most.")) },
            { { "id", 4 }, { "title", "Methods" } }, nullptr, { 9 })));
    // An empty object is enough here, because the tests count how often the detail is loaded and
    // do not look at its content.
    server.on(QStringLiteral("GET"), QStringLiteral("/research/nets"),
        FakeReply::json({ { "data", Json::object() } }));
    server.on(QStringLiteral("GET"), QStringLiteral("/research"), FakeReply::json(Json::object()));
}

/// A reader on a paper, with the paper's detail watched as the detail page behind it would.
struct Reading
{
    explicit Reading(qint64 chapter = 4)
    {
        // The routes are registered before anything that sends a request, as both the subscription
        // and the screen fetch from this server.
        serveChapters(app.server);
        // The callback does nothing; the subscription is kept so that the detail has a listener
        // and a reload shows up as a second request.
        detail = app.container.listen(researchDetailProvider(QStringLiteral("nets")), [] {});
        screen = std::make_unique<ResearchReaderScreen>(QStringLiteral("nets"), chapter);
        screen->resize(520, 420);
        screen->show();
    }

    // Both conditions are needed. After a move to another chapter the title tells the new chapter
    // from the old one, and the title is "Reading" until a chapter has loaded.
    bool loaded(const QString &title) const
    {
        return screen->view().shown() == AsyncValueViewBase::Shown::data
            && screen->title() == title;
    }

    // Gives null when the shown chapter has no block for the section. shownRead() does not test
    // for that, so its ids must belong to the chapter on screen.
    [[nodiscard]] MarkReadCheck *check(qint64 sectionId) const
    {
        QWidget *block = screen->sectionBlock(sectionId);
        return block ? block->findChild<MarkReadCheck *>() : nullptr;
    }

    /// The sections whose mark shows "Read", in order.
    [[nodiscard]] QList<qint64> shownRead(const QList<qint64> &sections) const
    {
        QList<qint64> read;
        for (const qint64 id : sections) {
            // The flag and the label have to agree, so a check whose text was not updated along
            // with its state is missing from the result and the comparison fails.
            if (check(id)->isRead() && check(id)->text() == u"Read") {
                read << id;
            }
        }
        return read;
    }

    // Counts the paper's own path and not the chapter paths below it. The fixture's subscription
    // accounts for the first load, so 1 means no reload and 2 means one.
    [[nodiscard]] int detailLoads() const
    {
        return int(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/research/nets")).size());
    }

    // Searches the whole window rather than the screen, and takes the last label found if there
    // are several. An empty string means that no notice is shown.
    [[nodiscard]] QString notice() const
    {
        const auto labels = screen->window()->findChildren<QLabel *>(QStringLiteral("noticeText"));
        return labels.isEmpty() ? QString() : labels.constLast()->text();
    }

    // Members are destroyed in reverse order: the screen goes first, then the subscription, and
    // last the app whose container and server they use.
    TestApp app;
    ProviderSubscription detail;
    std::unique_ptr<ResearchReaderScreen> screen;
};

class ResearchReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheServersMarks()
    {
        Reading r;
        QTRY_VERIFY(r.loaded(QStringLiteral("Methods")));
        QCOMPARE(r.shownRead({ 3, 5, 7 }), QList<qint64>({ 3, 5 }));
        QCOMPARE(r.check(7)->text(), QStringLiteral("Mark read"));
        QVERIFY(r.screen->contentsAction()->isVisible());
        // An empty body reads as the Markdown "_No content._", in italics.
        auto *empty = r.screen->sectionBlock(7)->findChild<MarkdownView *>();
        QCOMPARE(empty->document()->toPlainText(), QStringLiteral("No content."));
        // Walks from the first text block to its first fragment, because the italics belong to the
        // character format and are lost in the plain text compared above.
        QVERIFY(empty->document()->begin().begin().fragment().charFormat().fontItalic());
    }

    // The mark shows at once; the reply then decides, and the paper's detail loads again.
    void aMarkShowsAtOnceAndTheReplyReplacesTheSet()
    {
        Reading r;
        QTRY_VERIFY(r.loaded(QStringLiteral("Methods")));
        // The reply names 7 alone, unlike the 3, 5, 7 that the click leads to, so the test can
        // tell the server's set from the screen's own guess.
        r.app.server.on(QStringLiteral("POST"), QStringLiteral("/research/nets/progress"),
            FakeReply::json(markReply({ 7 })));
        QTest::mouseClick(r.check(7), Qt::LeftButton);
        // Must hold without waiting: the click itself changes the mark, before any reply is
        // handled.
        QCOMPARE(r.shownRead({ 3, 5, 7 }), QList<qint64>({ 3, 5, 7 }));
        QTRY_COMPARE(r.shownRead({ 3, 5, 7 }), QList<qint64>({ 7 }));
        QTRY_COMPARE(r.detailLoads(), 2);
        // The latest request being a GET shows that the detail was loaded again after the mark was
        // sent, not before it.
        QCOMPARE(r.app.server.lastRequest().method, QStringLiteral("GET"));
        QCOMPARE(
            r.app.server.requests(QStringLiteral("POST"), QStringLiteral("/research/nets/progress"))
                .constFirst()
                .json(),
            Json({ { "section_id", 7 }, { "done", true } }));
        QVERIFY(r.notice().isEmpty());
    }

    // A failed mark puts the section back as it was and says why; nothing is loaded again.
    void aFailedMarkIsTakenBack_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("notice");

        QTest::newRow("error reply")
            << FakeReply::json({ { "message", "Marks are paused." } }, 409) << "Marks are paused.";
        // With both texts in the reply, the one for the field is shown and the general message is
        // not.
        QTest::newRow("field error first") << FakeReply::json(
            { { "message", "The given data was invalid." },
                { "errors", { { "section_id", { "That section is gone." } } } } },
            422) << "That section is gone.";
        // This reply carries no error status, yet it lacks the percent, so it cannot be read and
        // counts as a failure with the general text.
        QTest::newRow("reply without percent")
            << FakeReply::json({ { "data", { { "done_section_ids", { 3 } } } } })
            << "Something went wrong. Try again.";
    }

    void aFailedMarkIsTakenBack()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, notice);

        Reading r;
        QTRY_VERIFY(r.loaded(QStringLiteral("Methods")));
        r.app.server.on(QStringLiteral("POST"), QStringLiteral("/research/nets/progress"), reply);
        // Section 3 starts as read, so this click unmarks it: the marks go from 3, 5 to 5 at once,
        // and back to 3, 5 when the reply fails.
        QTest::mouseClick(r.check(3), Qt::LeftButton);
        QCOMPARE(r.shownRead({ 3, 5, 7 }), QList<qint64>({ 5 }));
        QTRY_COMPARE(r.notice(), notice);
        QCOMPARE(r.shownRead({ 3, 5, 7 }), QList<qint64>({ 3, 5 }));
        // Still the fixture's first load, so the failed mark caused no reload.
        QCOMPARE(r.detailLoads(), 1);
    }

    // A failed mark does not undo a later tap on the same section.
    void aFailedMarkLeavesALaterTapAlone()
    {
        Reading r;
        QTRY_VERIFY(r.loaded(QStringLiteral("Methods")));
        // Requests are answered one by one as the test releases them; the first one fails.
        struct Gate
        {
            std::atomic<int> arrived { 0 };
            std::atomic<int> released { 0 };
        };
        // The handler sleeps while the test goes on clicking, so the two share atomic counters.
        // The shared pointer is copied into the handler, which keeps the gate alive for as long as
        // the handler exists.
        auto gate = std::make_shared<Gate>();
        r.app.server.on(QStringLiteral("POST"), QStringLiteral("/research/nets/progress"),
            [gate](const RecordedRequest &) {
                const int index = ++gate->arrived;
                // Request n waits until released reaches n: 1 lets the first go, 3 lets the second
                // and third go. The wait ends after 500 rounds of 10 ms, about 5 seconds, so a
                // failing test does not hang.
                for (int i = 0; i < 500 && gate->released < index; ++i) {
                    std::this_thread::sleep_for(10ms);
                }
                return index == 1 ? FakeReply::json({ { "message", "Marks are paused." } }, 409)
                                  : FakeReply::json(markReply({ 3, 5, 7 }));
            });
        const auto posts = [&r] {
            return r.app.server
                .requests(QStringLiteral("POST"), QStringLiteral("/research/nets/progress"))
                .size();
        };
        QTest::mouseClick(r.check(7), Qt::LeftButton); // read
        // The first mark has to reach the server before the other clicks follow, because the order
        // of arrival decides which request gets the 409.
        QTRY_COMPARE(posts(), 1);
        QTest::mouseClick(r.check(7), Qt::LeftButton); // unread
        QTest::mouseClick(r.check(7), Qt::LeftButton); // read again
        QTRY_COMPARE(posts(), 3);

        gate->released = 1;
        QTRY_COMPARE(r.notice(), QStringLiteral("Marks are paused."));
        // Undoing the first mark would leave 3 and 5 here. Section 7 stays read because the third
        // click set it after the failed request was sent.
        QCOMPARE(r.shownRead({ 3, 5, 7 }), QList<qint64>({ 3, 5, 7 }));
        gate->released = 3;
        // One load from the fixture and one for each of the two successful marks; the failed one
        // adds none.
        QTRY_COMPARE(r.detailLoads(), 3);
        QCOMPARE(r.shownRead({ 3, 5, 7 }), QList<qint64>({ 3, 5, 7 }));
    }

    // Replies that arrive after the member moved on (to a newer mark, or to another chapter)
    // would bring back what they already changed.
    void aStaleReplyIsDropped()
    {
        Reading r;
        QTRY_VERIFY(r.loaded(QStringLiteral("Methods")));
        auto release = std::make_shared<std::atomic<bool>>(false);
        r.app.server.on(QStringLiteral("POST"), QStringLiteral("/research/nets/progress"),
            [release](const RecordedRequest &request) {
                // Replies are chosen by section and not by arrival, so the result does not depend
                // on which POST comes in first.
                if (request.json().at("section_id") == 7) {
                    // The first mark's reply waits until the test has seen the second one.
                    for (int i = 0; i < 500 && !*release; ++i) {
                        std::this_thread::sleep_for(10ms);
                    }
                    return FakeReply::json(markReply({ 3, 5, 7 }));
                }
                return FakeReply::json(markReply({ 7 }));
            });
        QTest::mouseClick(r.check(7), Qt::LeftButton);
        // Unmarks 3, which leaves 5 and 7 on screen. The reply then says 7 alone, which shows that
        // the newer reply was applied.
        QTest::mouseClick(r.check(3), Qt::LeftButton);
        QTRY_COMPARE(r.detailLoads(), 2); // the second mark is answered
        QCOMPARE(r.shownRead({ 3, 5, 7 }), QList<qint64>({ 7 }));
        *release = true;
        QTRY_COMPARE(r.detailLoads(), 3); // and now the first
        // The late reply said 3, 5, 7. It made the detail load again but did not touch the marks.
        QCOMPARE(r.shownRead({ 3, 5, 7 }), QList<qint64>({ 7 }));
    }

    void aReplyAfterAChapterMoveLeavesTheNewChapterAlone()
    {
        Reading r;
        QTRY_VERIFY(r.loaded(QStringLiteral("Methods")));
        r.app.server.on(QStringLiteral("POST"), QStringLiteral("/research/nets/progress"),
            FakeReply::json(markReply({ 3, 5, 7 })));
        QTest::mouseClick(r.check(7), Qt::LeftButton);
        QTest::mouseClick(
            r.screen->findChild<QuibButton *>(QStringLiteral("nextChapter")), Qt::LeftButton);
        // The move drops the old title at once and hides the contents button until the next
        // chapter is there.
        QCOMPARE(r.screen->title(), QStringLiteral("Reading"));
        QVERIFY(!r.screen->contentsAction()->isVisible());
        QTRY_VERIFY(r.loaded(QStringLiteral("Findings")));
        QTRY_COMPARE(r.detailLoads(), 2); // the mark's reply still has the detail load again
        // The mark's reply listed sections of the previous chapter; none of them may end up in
        // this chapter's set.
        QCOMPARE(r.screen->readSet(), QSet<qint64>({ 9 }));
        QCOMPARE(r.shownRead({ 9 }), QList<qint64>({ 9 }));
        QCOMPARE(r.screen->list()->verticalScrollBar()->value(), 0);
    }

    // A lone button keeps to its own half of the row.
    void navigationHalves_data()
    {
        QTest::addColumn<qint64>("chapter");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");

        QTest::newRow("first") << qint64(2) << "Introduction" << false << true;
        QTest::newRow("middle") << qint64(4) << "Methods" << true << true;
        QTest::newRow("last") << qint64(6) << "Findings" << true << false;
    }

    void navigationHalves()
    {
        QFETCH(qint64, chapter);
        QFETCH(QString, title);
        QFETCH(bool, previous);
        QFETCH(bool, next);

        Reading r(chapter);
        QTRY_VERIFY(r.loaded(title));
        QWidget *row = r.screen->findChild<QWidget *>(QStringLiteral("chapterNavigation"));
        auto *prevButton = row->findChild<QuibButton *>(QStringLiteral("previousChapter"));
        auto *nextButton = row->findChild<QuibButton *>(QStringLiteral("nextChapter"));
        // A button at the end of the paper is not created at all, rather than hidden or disabled.
        QCOMPARE(prevButton != nullptr, previous);
        QCOMPARE(nextButton != nullptr, next);
        const int middle = row->width() / 2;
        if (prevButton) {
            QVERIFY(prevButton->geometry().right() < middle);
        }
        if (nextButton) {
            QVERIFY(nextButton->geometry().left() > middle);
        }
        // Chapter 2 is the one served without sections, so the label has to be absent for the
        // other two.
        QCOMPARE(
            r.screen->findChild<QLabel *>(QStringLiteral("noSections")) != nullptr, chapter == 2);
    }

    void titleAndContentsWaitForTheChapter_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("fails");

        // A delay of 60 seconds outlasts the test's waiting, so the screen is still loading when
        // it is checked.
        QTest::newRow("loading") << FakeReply::json(Json::object()).after(60s) << false;
        QTest::newRow("failed") << FakeReply::json({ { "message", "Gone." } }, 404) << true;
    }

    void titleAndContentsWaitForTheChapter()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, fails);

        // Built without the fixture, because here the chapter's own reply varies and nothing else
        // should send a request: the count of 1 below is the chapter's GET.
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/research/nets/chapters/4"), reply);
        ResearchReaderScreen screen(QStringLiteral("nets"), 4);
        screen.show();
        if (fails) {
            QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::error);
            QCOMPARE(screen.view().errorText(), QStringLiteral("Gone."));
        } else {
            QTRY_COMPARE(app.server.requestCount(), 1);
            QCOMPARE(screen.view().shown(), AsyncValueViewBase::Shown::loading);
        }
        QCOMPARE(screen.title(), QStringLiteral("Reading"));
        QVERIFY(!screen.contentsAction()->isVisible());
    }

    // The sheet lists this chapter's sections with their marks; a row scrolls its section to
    // just below the top.
    void contentsJumpToASection()
    {
        Reading r;
        QTRY_VERIFY(r.loaded(QStringLiteral("Methods")));
        QTest::mouseClick(r.screen->contentsAction(), Qt::LeftButton);
        BottomSheet *sheet = nullptr;
        // The assignment sits inside the condition, so the search is repeated until the sheet
        // exists and the pointer is then ready for use.
        QTRY_VERIFY((sheet = r.screen->window()->findChild<BottomSheet *>()));
        const QList<TocRow *> rows = sheet->findChildren<TocRow *>();
        QStringList shown;
        for (const TocRow *row : rows) {
            shown << row->text() + (row->isRead() ? QStringLiteral(" read") : QString());
        }
        QCOMPARE(shown, QStringList({ "Sampling read", "Measurements read", "Ethics" }));

        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QScrollArea *list = r.screen->list();
        QWidget *block = r.screen->sectionBlock(5);
        // The jump puts the top of a section at a fixed share of the visible height, so the target
        // is worked out from the viewport and not from the content.
        const int wanted
            = qRound(ResearchReaderScreen::kJumpAlignment * list->viewport()->height());
        // Maps the block's top left corner into the viewport and allows one pixel for rounding.
        // The scroll value must also be above 0, so a list that did not move cannot pass.
        QTRY_VERIFY(list->verticalScrollBar()->value() > 0
            && qAbs(block->mapTo(list->viewport(), QPoint()).y() - wanted) <= 1);
        // Choosing a row also closes the sheet, which may take a moment, hence the wait.
        QTRY_VERIFY(!r.screen->window()->findChild<BottomSheet *>());
    }
};

ZELQA_TEST(ResearchReaderTest);

} // namespace research_reader_test

#include "research_reader_test.moc"
