/*
 * Opens the research queue screen in a test window against a fake server and checks what it shows
 * and what it asks for. Table tests cover the count in the first chip, the lines of a tile and the
 * colour of a status; the others follow a search, a switch between queues and the return from a
 * review. A screen test sets its routes first, then opens the screen and waits for the reply.
 * Whether a queue was loaded again is read from the number of recorded requests.
 */
#include "data/admin/admin_research_repository.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/research_review/admin_research_detail_screen.h"
#include "features/admin/research_review/admin_research_screen.h"
#include "features/admin/research_review/research_review_texts.h"
#include "support/app_window.h"
#include "support/shown_values.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/quib/quib_badge.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

namespace admin_research_queue_test {

const QString kQueue = QStringLiteral("/admin/research");

/// One research in each queue, and `waiting` as the number to review.
FakeServer::Handler queueReply(qint64 waiting)
{
    // The request is ignored, so whichever queue is asked for gets the same row and count. A test
    // that needs different answers chooses between two of these handlers itself.
    return [waiting](const RecordedRequest &) {
        return FakeReply::json({ { "data", { { { "id", 5 }, { "title", "Bed nets" } } } },
            { "meta", { { "review_count", waiting } } } });
    };
}

// Compares the whole raw query, so a request with `status=review&q=Amina` is not counted under
// `status=review`.
int asked(const TestApp &app, const QString &query)
{
    int count = 0;
    for (const RecordedRequest &request : app.server.requests(QStringLiteral("GET"), kQueue)) {
        count += request.rawQuery == query ? 1 : 0;
    }
    return count;
}

QString chipText(const AdminResearchScreen &screen, int index)
{
    return screen.filterBar()->chips().at(index)->text();
}

AdminResearchScreen *openQueue(AppWindow &window)
{
    auto *screen = new AdminResearchScreen;
    window.navigator.open(screen);
    return screen;
}

} // namespace admin_research_queue_test

using namespace admin_research_queue_test;

class AdminResearchQueueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toReviewCarriesTheCount_data()
    {
        QTest::addColumn<qint64>("waiting");
        QTest::addColumn<QString>("label");
        // With nobody waiting the brackets are left out, so the chip does not read `To review
        // (0)`.
        QTest::newRow("none") << qint64(0) << "To review";
        QTest::newRow("seven") << qint64(7) << "To review (7)";
    }

    void toReviewCarriesTheCount()
    {
        QFETCH(qint64, waiting);
        QFETCH(QString, label);
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kQueue, queueReply(waiting));
        AdminResearchScreen *screen = openQueue(window);
        // Read before the reply has been handled: as long as the count is unknown, the chip must
        // show its plain text.
        QCOMPARE(chipText(*screen, 0), QStringLiteral("To review"));
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QCOMPARE(chipText(*screen, 0), label);
        QVERIFY(screen->filterBar()->chips().at(0)->isChecked());
        QCOMPARE(chipText(*screen, 4), QStringLiteral("All"));
        QVERIFY(app.server.receivedQuery(QStringLiteral("status=review")));
    }

    void tileLines_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<QString>("lines");
        // A part that was not sent drops out together with its separator, as the next rows show.
        // One chapter takes the singular, and the time, sent without a zone, keeps its hour of
        // 10:20.
        QTest::newRow("one chapter, everything")
            << Json { { "id", 1 }, { "author", "Amina" }, { "category", "Health" },
                   { "chapters_count", 1 }, { "updated_at", "2026-03-04T10:20:00" } }
            << "Amina · Health · 1 chapter / Updated 4 Mar 2026, 10:20";
        // The chapter count is shown even when it is 0, while a missing time gives no second line
        // at all, not an empty one.
        QTest::newRow("the count alone, no time")
            << Json { { "id", 1 }, { "chapters_count", 0 } } << "0 chapters / absent";
        QTest::newRow("author, several") << Json { { "id", 1 }, { "author", "Amina" },
            { "chapters_count", 12 } } << "Amina · 12 chapters / absent";
    }

    void tileLines()
    {
        QFETCH(Json, row);
        QFETCH(QString, lines);
        const ReviewResearch research = ReviewResearch::fromJson(row);
        QCOMPARE(research_review::tileLine(research) + QStringLiteral(" / ")
                + shown_values::shown(research_review::updatedLine(research)),
            lines);
    }

    void statusColours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("appearance");
        const int success = int(QuibAppearance::success);
        const int info = int(QuibAppearance::info);
        QTest::newRow("published") << "published" << success;
        QTest::newRow("approved") << "approved" << success;
        QTest::newRow("submitted") << "submitted" << info;
        QTest::newRow("under review") << "under_review" << info;
        QTest::newRow("changes requested") << "changes_requested" << int(QuibAppearance::warning);
        QTest::newRow("archived") << "archived" << int(QuibAppearance::danger);
        QTest::newRow("draft") << "draft" << int(QuibAppearance::neutral);
        // The match depends on case: `Published` is not the known word `published`, so it gets the
        // neutral colour that a draft has.
        QTest::newRow("a word of the server") << "Published" << int(QuibAppearance::neutral);
    }

    void statusColours()
    {
        QFETCH(QString, status);
        QFETCH(int, appearance);
        const ReviewResearch research
            = ReviewResearch::fromJson(Json { { "id", 1 }, { "status", status.toStdString() } });
        // The colour follows the parsed kind and not the status text, which is why the word goes
        // through fromJson() first.
        QCOMPARE(int(research_review::appearance(research.status.kind)), appearance);
    }

    void searchAsksOncePerPause_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("query");
        // Blanks at both ends are cut before the query is built. If nothing remains, `q` is left
        // out, as in the next row.
        QTest::newRow("trimmed") << "  Amina  "
                                 << "status=review&q=Amina";
        QTest::newRow("blanks: no q") << "   "
                                      << "status=review";
    }

    void searchAsksOncePerPause()
    {
        QFETCH(QString, typed);
        QFETCH(QString, query);
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kQueue, queueReply(1));
        // A search stored before, so that blanks are a change too.
        app.container.set(
            adminResearchQueryProvider, ResearchQueueKey { .search = QStringLiteral("old") });
        AdminResearchScreen *screen = openQueue(window);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QCOMPARE(screen->searchField()->text(), QStringLiteral("old"));
        // Taken after the first load, so the difference below counts only what the typing caused.
        const int before = int(app.server.requests().size());

        screen->searchField()->clear();
        QTest::keyClicks(screen->searchField(), typed);
        QTimer *pause = screen->searchField()->debounceTimer();
        // This check has to come before start(0) further down, because starting a timer with a new
        // time replaces its interval.
        QCOMPARE(pause->interval(), 350);
        QVERIFY(pause->isActive());
        QCOMPARE(int(app.server.requests().size()), before); // nothing while typing
        // Lets the pause end at once instead of after 350 ms. The clearing and each key were
        // separate edits, yet together they may cause just one request.
        pause->start(0);
        QTRY_COMPARE(int(app.server.requests().size()), before + 1);
        QCOMPARE(app.server.lastRequest().rawQuery, query);
    }

    void aQueueNobodyWatchesIsAskedAgain()
    {
        TestApp app;
        AppWindow window;
        // Each queue says how many wait, as the server counted when it answered.
        app.server.on(QStringLiteral("GET"), kQueue, [](const RecordedRequest &request) {
            const bool all = request.queryValue(QStringLiteral("status")) == u"all";
            // queueReply() returns a handler, so it is called right away with this request: 5
            // waiting for `all`, 2 for the rest.
            return queueReply(all ? 5 : 2)(request);
        });
        AdminResearchScreen *screen = openQueue(window);
        QTRY_COMPARE(chipText(*screen, 0), QStringLiteral("To review (2)"));
        QTest::mouseClick(screen->filterBar()->chips().at(4), Qt::LeftButton);
        QTRY_COMPARE(asked(app, QStringLiteral("status=all")), 1);
        // The count is the one of the queue shown.
        QTRY_COMPARE(chipText(*screen, 0), QStringLiteral("To review (5)"));
        QVERIFY(screen->filterBar()->chips().at(4)->isChecked());
        QTest::mouseClick(screen->filterBar()->chips().at(0), Qt::LeftButton);
        // Back on the first chip, the queue must be asked a second time. If the earlier reply were
        // kept and reused, the number would stay at 1.
        QTRY_COMPARE(asked(app, QStringLiteral("status=review")), 2);
        QTRY_COMPARE(chipText(*screen, 0), QStringLiteral("To review (2)"));
    }

    void closingAReviewReloadsTheQueueOnce()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kQueue, queueReply(1));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/research/5"),
            FakeReply::json({ { "data", { { "id", 5 }, { "title", "Bed nets" } } } }));
        AdminResearchScreen *screen = openQueue(window);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        CardListView *list = screen->list();
        // An item view receives the mouse on its viewport, and visualRect() uses the viewport's
        // coordinates, so both must refer to the viewport for the click to hit the first row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
            list->visualRect(screen->model()->index(0, 0)).center());
        AdminResearchDetailScreen *review = nullptr;
        // The assignment sits inside the macro so that it is repeated until the review screen is
        // on top; for another screen the cast gives null and the wait goes on.
        QTRY_VERIFY((review = qobject_cast<AdminResearchDetailScreen *>(window.navigator.top())));
        QCOMPARE(review->researchId(), 5);
        QTRY_COMPARE(review->view().shown(), AsyncValueViewBase::Shown::data);
        // Still the first load: opening a review must not ask for the queue again.
        QCOMPARE(asked(app, QStringLiteral("status=review")), 1);

        window.navigator.pop();
        QTRY_COMPARE(asked(app, QStringLiteral("status=review")), 2);
        QTRY_VERIFY(app.container.read(adminResearchQueueProvider).hasValue());
        // Counted once more after the reload has its value, so that a second reload set off by the
        // same return would show up as 3.
        QCOMPARE(asked(app, QStringLiteral("status=review")), 2);
    }
};

ZELQA_TEST(AdminResearchQueueTest);
#include "admin_research_queue_test.moc"
