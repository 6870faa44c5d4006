/*
 * Exercises AdminPagedList against an in-process server that holds each page request until the
 * test settles it. The list's load callback enters PagedServer::load, which records a PagedCall
 * and suspends. The test then picks a call and answers, fails or breaks it, which resumes the
 * coroutine to return a page or throw. Because requests can be settled in any order, the tests can
 * check how late, failed and unreadable replies affect rows, header, total and buttons.
 */
#include "core/api_exception.h"
#include "core/await_signal.h"
#include "core/json.h"
#include "features/admin/admin_paged_list.h"
#include "features/admin/admin_search_field.h"
#include "support/test_registry.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace admin_paged_list_test {

using PagedPage = AdminRowPage<QString, int>;
using PagedList = AdminPagedList<QString, int>;

/// One page the list asked for, answered when the test says so.
class PagedCall : public QObject
{
    Q_OBJECT

public:
    AdminPageQuery query;
    // Read by the waiting coroutine once answered() wakes it; while empty, the call does not fail
    // with an ApiException.
    std::optional<QString> failure;

    void answer() { Q_EMIT answered(); }
    void fail(const QString &message)
    {
        // Stored before the signal, because the coroutine may resume inside the emit and reads
        // this at once.
        failure = message;
        Q_EMIT answered();
    }
    /// Answers with a reply the client cannot read.
    void breakReply()
    {
        broken = true;
        Q_EMIT answered();
    }
    // Looked at only after failure, so a call with both set throws the ApiException.
    bool broken = false;

Q_SIGNALS:
    void answered();
};

/// Every page holds two rows named after what was asked; pages 1 to 3, a total of 40 plus
/// the page's number, so a total taken from a later page shows.
class PagedServer : public QObject
{
    Q_OBJECT

public:
    // Requests in the order they were asked, answered or not. Nothing is removed, so the size
    // counts every request so far. The calls are children of the server and go with it.
    QList<PagedCall *> calls;
    bool emptyFirstPage = false;

    // A QCoro task runs at once up to its first suspension, so the call is already in the list
    // when load() returns. That lets tests read last() straight after a click.
    QCoro::Task<PagedPage> load(AdminPageQuery query)
    {
        auto *call = new PagedCall;
        call->setParent(this);
        call->query = query;
        calls << call;
        // A call left unanswered wakes when its test's server goes; it must not touch either.
        const QPointer<PagedCall> alive(call);
        // Copied before suspending, since the server may be gone on waking. It also means the flag
        // counts as it stood when the page was asked, not when it was answered.
        const bool emptyFirst = emptyFirstPage;
        auto wait = awaitSignal(call, &PagedCall::answered);
        co_await std::move(wait);
        if (!alive) {
            throw ApiException(QStringLiteral("Gone."));
        }
        if (call->failure) {
            throw ApiException(*call->failure);
        }
        if (call->broken) {
            throw JsonParseError("data", "expected a list");
        }
        PagedPage page;
        // Only the rows of page 1 are left out; the reply still claims three pages and a total of
        // 41.
        if (!(emptyFirst && query.page == 1)) {
            for (int i = 1; i <= 2; ++i) {
                // The row text spells out the query: filter "new", no search, page 1 and the
                // second row give "new//p1r2".
                page.rows.push_back(QStringLiteral("%1/%2/p%3r%4")
                                        .arg(query.filter, query.search)
                                        .arg(query.page)
                                        .arg(i));
            }
        }
        page.page = query.page;
        page.lastPage = 3;
        page.total = 40 + query.page;
        // Carries the page number into the header, which shows which page the header was built
        // from.
        page.extra = int(query.page);
        co_return page;
    }

    // The request asked most recently, whether or not it was answered. At least one must have been
    // made.
    [[nodiscard]] PagedCall *last() const { return calls.last(); }
};

// The load callback keeps a reference to the server, so the server must outlive the list. The
// tests declare the server first, so the list is destroyed before it.
std::unique_ptr<PagedList> pagedListOf(
    PagedServer &server, bool totalWhenEmpty = false, bool otherFailuresInPlace = false)
{
    return std::make_unique<PagedList>(PagedList::Setup {
        .load = [&server](const AdminPageQuery &query) { return server.load(query); },
        .row =
            [](const QString &row, const AdminPagedReload &reload) {
                auto *button = new QPushButton(row);
                button->setObjectName(QStringLiteral("row"));
                // A click on a row runs the reload handed to it. With the button as context, the
                // connection ends when the button is deleted.
                QObject::connect(button, &QPushButton::clicked, button, reload);
                return button;
            },
        .searchHint = QStringLiteral("Search things"),
        .clearableSearch = true,
        .filters = { { QStringLiteral("all"), QStringLiteral("All") },
            { QStringLiteral("new"), QStringLiteral("New") } },
        .initialFilter = QStringLiteral("all"),
        .header =
            [](const PagedPage *first, const AdminPagedReload &) {
                // The page pointer is null until a first page is there, and the label then reads
                // "no page".
                auto *label = new QLabel(first ? QStringLiteral("extra %1").arg(first->extra)
                                               : QStringLiteral("no page"));
                label->setObjectName(QStringLiteral("header"));
                return label;
            },
        .emptyText = QStringLiteral("Nothing here."),
        .totalWhenEmpty = totalWhenEmpty,
        .otherFailuresInPlace = otherFailuresInPlace });
}

QStringList pagedRowsOf(const PagedList &list)
{
    return QStringList(list.rows().begin(), list.rows().end());
}

bool pagedOffersMore(const PagedList &list)
{
    // Visibility is asked relative to the list, so the answer does not depend on the list itself
    // being on screen.
    return list.loadMoreButton()->isVisibleTo(&list);
}

QString pagedHeaderOf(const PagedList &list)
{
    // Takes the first header label that is not hidden within the list, and gives an empty string
    // if there is none.
    const auto labels = list.findChildren<QLabel *>(QStringLiteral("header"));
    for (QLabel *label : labels) {
        if (label->isVisibleTo(&list)) {
            return label->text();
        }
    }
    return {};
}

/// Shows `list` and answers its first page.
void startPaged(PagedList &list, PagedServer &server)
{
    list.show();
    // Waits for exactly one request, so the server must not have been asked for anything before.
    QTRY_COMPARE(server.calls.size(), 1);
    server.last()->answer();
    QTRY_VERIFY(!list.isLoading());
}

} // namespace admin_paged_list_test

using namespace admin_paged_list_test;

class AdminPagedListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadMoreAppendsAndKeepsTheFirstTotal()
    {
        PagedServer server;
        auto list = pagedListOf(server);
        QCOMPARE(pagedHeaderOf(*list), QStringLiteral("no page"));
        startPaged(*list, server);
        QCOMPARE(server.calls[0]->query.page, 1);
        QCOMPARE(server.calls[0]->query.filter, QStringLiteral("all"));
        QCOMPARE(pagedRowsOf(*list), (QStringList { "all//p1r1", "all//p1r2" }));
        QCOMPARE(pagedHeaderOf(*list), QStringLiteral("extra 1"));
        QCOMPARE(list->totalLabel()->text(), QStringLiteral("41 total"));

        QTest::mouseClick(list->loadMoreButton(), Qt::LeftButton);
        list->loadMore(); // one page at a time
        // The first page and the click make two requests; a third would mean loadMore() asked
        // again while page 2 was pending.
        QCOMPARE(server.calls.size(), 2);
        QCOMPARE(server.last()->query.page, 2);
        QVERIFY(list->loadMoreButton()->isBusy());
        server.last()->answer();
        QTRY_COMPARE(pagedRowsOf(*list).size(), 4);
        QVERIFY(!list->loadMoreButton()->isBusy());
        // Page 2 reported 42, so 41 shows that the first page's total was kept.
        QCOMPARE(list->totalLabel()->text(), QStringLiteral("41 total"));
        QCOMPARE(pagedHeaderOf(*list), QStringLiteral("extra 1")); // the header is the first page's

        list->loadMore();
        server.last()->answer();
        QTRY_COMPARE(pagedRowsOf(*list).size(), 6);
        // Page 3 is the last page the server reports, so nothing more is offered.
        QVERIFY(!pagedOffersMore(*list));
        QCOMPARE(list->totalLabel()->text(), QStringLiteral("41 total"));
    }

    // The rows lie on the page's own ground, as the search field above them does, not on a
    // white sheet of their own.
    void theRowsShowThePagesGround()
    {
        PagedServer server;
        QWidget page; // goes after the list, which leaves it when deleted
        page.setObjectName(QStringLiteral("ground"));
        page.setAttribute(Qt::WA_StyledBackground);
        // The id selector limits the green to this one widget, so green inside the list's area can
        // only be the page showing through.
        page.setStyleSheet(QStringLiteral("#ground { background-color: #00FF00; }"));
        auto *layout = new QVBoxLayout(&page);
        // Without margins the list fills the page, so the pixels sampled below lie within the list
        // and not on a border around it.
        layout->setContentsMargins(0, 0, 0, 0);
        auto list = pagedListOf(server);
        layout->addWidget(list.get());
        page.resize(400, 500);
        page.show();
        QTRY_COMPARE(server.calls.size(), 1);
        server.last()->answer();
        QTRY_VERIFY(!list->isLoading());
        const QImage image = page.grab().toImage();
        const QColor ground(0, 255, 0);
        QCOMPARE(QColor(image.pixel(4, 4)), ground); // beside the search field
        QCOMPARE(QColor(image.pixel(4, page.height() - 4)), ground); // below the rows
    }

    // Each row names an action that starts over from page 1, and the rows expected afterwards. A
    // trigger the test does not compare by name, such as "refresh", takes the F5 branch.
    void newFirstPageDropsALatePage_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("chip") << "chip" << QStringList { "new//p1r1", "new//p1r2" };
        QTest::newRow("search") << "search" << QStringList { "all/word/p1r1", "all/word/p1r2" };
        QTest::newRow("a row's reload") << "row" << QStringList { "all//p1r1", "all//p1r2" };
        QTest::newRow("F5") << "refresh" << QStringList { "all//p1r1", "all//p1r2" };
    }
    void newFirstPageDropsALatePage()
    {
        QFETCH(QString, trigger);
        QFETCH(QStringList, rows);
        PagedServer server;
        auto list = pagedListOf(server);
        startPaged(*list, server);
        list->loadMore();
        // Kept by pointer, because last() moves on to the new first page.
        PagedCall *late = server.last();

        if (trigger == QLatin1String("chip")) {
            QTest::mouseClick(list->filterBar()->chips()[1], Qt::LeftButton);
        } else if (trigger == QLatin1String("search")) {
            // The spaces around the word must be trimmed before the query is sent, as the expected
            // rows read "all/word/p1r1".
            QTest::keyClicks(list->searchField(), QStringLiteral("  word "));
            QTest::keyClick(list->searchField(), Qt::Key_Return);
        } else if (trigger == QLatin1String("row")) {
            QTest::mouseClick(
                list->findChild<QPushButton *>(QStringLiteral("row")), Qt::LeftButton);
        } else {
            list->activateWindow();
            list->searchField()->setFocus();
            // A widget has focus only once its window is active, which can take a while, so the
            // key press waits for it.
            QTRY_VERIFY(list->searchField()->hasFocus());
            QTest::keyClick(list->searchField(), Qt::Key_F5);
        }
        QCOMPARE(server.calls.size(), 3);
        QCOMPARE(server.last()->query.page, 1);
        // Page 2 is still unanswered here, yet the button is free again: starting over gives up
        // the pending load.
        QVERIFY(!list->loadMoreButton()->isBusy());

        server.last()->answer();
        QTRY_COMPARE(pagedRowsOf(*list), rows);
        late->answer();
        // Lets pending events run, so that a wrongly accepted late page would show before the
        // check.
        QTest::qWait(0);
        QCOMPARE(pagedRowsOf(*list), rows);
        QVERIFY(pagedOffersMore(*list));
        list->loadMore();
        QCOMPARE(server.last()->query.page, 2); // counting starts again from page 1
    }

    void olderReloadAnsweredLastIsDropped()
    {
        PagedServer server;
        auto list = pagedListOf(server);
        startPaged(*list, server);
        QTest::mouseClick(list->filterBar()->chips()[1], Qt::LeftButton);
        // The "new" filter's request stays open while switching back to "all" asks again, so the
        // replies arrive in reverse order.
        PagedCall *older = server.last();
        QTest::mouseClick(list->filterBar()->chips()[0], Qt::LeftButton);
        server.last()->answer();
        QTRY_COMPARE(pagedRowsOf(*list), (QStringList { "all//p1r1", "all//p1r2" }));

        // Failing it, instead of answering, shows that an outdated error is dropped just as
        // outdated rows would be.
        older->fail(QStringLiteral("Too late."));
        QTest::qWait(0);
        QCOMPARE(pagedRowsOf(*list), (QStringList { "all//p1r1", "all//p1r2" }));
        QVERIFY(list->errorText().isEmpty());
    }

    void searchOnlyOnSubmitAndClearShownForAnAppliedOne()
    {
        PagedServer server;
        auto list = pagedListOf(server);
        startPaged(*list, server);
        QTest::keyClicks(list->searchField(), QStringLiteral("word"));
        QCOMPARE(server.calls.size(), 1); // typing alone does not search
        QVERIFY(!list->searchField()->clearAction()->isVisible());

        QTest::keyClick(list->searchField(), Qt::Key_Return);
        QCOMPARE(server.last()->query.search, QStringLiteral("word"));
        QVERIFY(list->searchField()->clearAction()->isVisible());
        server.last()->answer();

        // Clearing takes effect without Return: it empties the field and asks for page 1 with no
        // search.
        list->searchField()->clearAction()->trigger();
        QVERIFY(list->searchField()->text().isEmpty());
        QCOMPARE(server.last()->query.search, QString());
        QCOMPARE(server.last()->query.page, 1);
        QVERIFY(!list->searchField()->clearAction()->isVisible());
    }

    void failedReloadShowsItsTextInPlaceOfTheRows()
    {
        PagedServer server;
        auto list = pagedListOf(server);
        startPaged(*list, server);
        list->reload();
        server.last()->fail(QStringLiteral("The server took too long to respond."));
        QTRY_COMPARE(list->errorText(), QStringLiteral("The server took too long to respond."));
        QVERIFY(list->findChild<QLabel *>(QStringLiteral("pagedError"))->isVisibleTo(list.get()));
        QVERIFY(!list->totalLabel()->isVisibleTo(list.get()));
        QVERIFY(!pagedOffersMore(*list));

        list->reload();
        // The error goes as soon as the new request starts, before any answer.
        QVERIFY(list->errorText().isEmpty());
        server.last()->answer();
        QTRY_VERIFY(!list->isLoading());
        QVERIFY(list->totalLabel()->isVisibleTo(list.get()));
        QCOMPARE(pagedRowsOf(*list).size(), 2);
    }

    void failedLoadMoreKeepsTheRows()
    {
        PagedServer server;
        auto list = pagedListOf(server);
        startPaged(*list, server);
        list->loadMore();
        server.last()->fail(QStringLiteral("Request failed (500)."));
        QTRY_VERIFY(!list->loadMoreButton()->isBusy());
        QCOMPARE(pagedRowsOf(*list).size(), 2);
        QVERIFY(list->errorText().isEmpty());
        // Unlike a failed reload, a failed further page goes to the notice, and the button stays
        // so that the page can be asked for again.
        QVERIFY(pagedOffersMore(*list));
        QCOMPARE(list->findChild<QLabel *>(QStringLiteral("noticeText"))->text(),
            QStringLiteral("Request failed (500)."));
    }

    // A reply of the wrong shape must not pass for an empty list where the list says so.
    void unreadableReplyAfterRows_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("notice over the rows") << false;
        QTest::newRow("in place of the rows") << true;
    }
    void unreadableReplyAfterRows()
    {
        QFETCH(bool, inPlace);
        PagedServer server;
        // The flag decides only for failures like this parse error; an ApiException on reload
        // replaces the rows even with it off, as failedReloadShowsItsTextInPlaceOfTheRows shows.
        auto list = pagedListOf(server, false, inPlace);
        startPaged(*list, server);
        list->reload();
        server.last()->breakReply();
        QTRY_VERIFY(!list->isLoading());
        // A general text is expected, not the parser's own "expected a list".
        const QString text = QStringLiteral("Something went wrong. Please try again.");
        QCOMPARE(list->errorText(), inPlace ? text : QString());
        QCOMPARE(list->findChild<QLabel *>(QStringLiteral("pagedError"))->isVisibleTo(list.get()),
            inPlace);
        QVERIFY(!list->findChild<QLabel *>(QStringLiteral("pagedEmpty"))->isVisibleTo(list.get()));
        if (!inPlace) {
            QCOMPARE(list->findChild<QLabel *>(QStringLiteral("noticeText"))->text(), text);
        }
    }

    void emptyFirstPage_data()
    {
        QTest::addColumn<bool>("totalWhenEmpty");
        QTest::newRow("total with rows only") << false;
        QTest::newRow("total always") << true;
    }
    void emptyFirstPage()
    {
        QFETCH(bool, totalWhenEmpty);
        PagedServer server;
        // Set before the list is shown, because load() reads the flag at the moment of the
        // request.
        server.emptyFirstPage = true;
        auto list = pagedListOf(server, totalWhenEmpty);
        startPaged(*list, server);
        QVERIFY(list->findChild<QLabel *>(QStringLiteral("pagedEmpty"))->isVisibleTo(list.get()));
        QVERIFY(!pagedOffersMore(*list)); // though the server says three pages
        QCOMPARE(list->totalLabel()->isVisibleTo(list.get()), totalWhenEmpty);
    }
};

ZELQA_TEST(AdminPagedListTest);
#include "admin_paged_list_test.moc"
