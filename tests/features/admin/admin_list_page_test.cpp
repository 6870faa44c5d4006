/*
 * Runs whole admin list pages against in-memory providers and checks paging, search, chips, the
 * total line, failures, row actions and F5. First pages come from a FutureProvider that watches
 * small state cells, so setting a cell brings a new first page; further pages come from the loader
 * handed to watchPages(). Server holds those further pages and the row sends until release(),
 * which lets a test look at the busy state in between. Tests declare the container and the server
 * before the list, because the list's loader refers to the server. `ruledLoads` and `ruledFailure`
 * are globals that outlive a single test, so tests compare differences or put the value back.
 */
#include "core/api_exception.h"
#include "core/await_signal.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_list_page.h"
#include "features/admin/admin_search_field.h"
#include "support/test_registry.h"
#include "widgets/lists/amount_card_delegate.h"
#include "widgets/quib/quib_button.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace admin_list_page_test {

struct Thing
{
    qint64 id = 0;
    QString name;

    friend bool operator==(const Thing &, const Thing &) = default;
};

/// Which first page the list gets: a new round is a new first page, as after a filter change.
const StateProvider<int> listRound(0);
/// What the search box stores.
const StateProvider<QString> listSearch { QString() };
// The first-page providers of the lists that use this cell do not watch it, so choosing a chip
// there changes the cell without reloading.
const StateProvider<AdminFilterKey> listFilter { AdminFilterKey() };

/// A round whose first page comes empty, with its counts saying pages follow.
constexpr int kEmptyFirst = 9;

/// Page `page` of round `round`: three things, of three pages.
AdminList<Thing> pageOf(int round, qint64 page)
{
    AdminList<Thing> list;
    // The round test sits in the loop condition, so just page 1 of the empty round gets no rows;
    // its later pages are filled as usual.
    for (int i = 1; i <= 3 && !(round == kEmptyFirst && page == 1); ++i) {
        // Ids tell both round and page: round 0 page 2 starts at 4, round 1 page 1 at 101, and
        // round 9 page 2 at 904. A row from the wrong round or page is visible at once.
        const qint64 id = round * 100 + (page - 1) * 3 + i;
        list.data.push_back({ id, QStringLiteral("Thing %1").arg(id) });
    }
    // Set for the empty page too, so it still says "page 1 of 3". The total stays unset here.
    list.currentPage = page;
    list.lastPage = 3;
    return list;
}

// Depends on the round alone and has nothing to wait for.
const FutureProvider<AdminList<Thing>> firstPages(
    [](Ref ref) -> QCoro::Task<AdminList<Thing>> { co_return pageOf(ref.watch(listRound), 1); });

/// Holds every further page until released; counts the pages asked for.
class Server : public QObject
{
    Q_OBJECT

public:
    // In the order asked, and noted before the wait, so a request that is never released still
    // counts.
    QList<qint64> asked;

    // Wakes each request waiting at this moment; one made afterwards needs another release.
    void release() { Q_EMIT released(); }

    QCoro::Task<AdminList<Thing>> page(int round, qint64 page)
    {
        asked << page;
        auto wait = awaitSignal(this, &Server::released);
        co_await std::move(wait);
        // Uses the round given when the page was asked for, so a late answer carries the old
        // round's ids even if the cell has moved on.
        co_return pageOf(round, page);
    }

Q_SIGNALS:
    void released();
};

/// A row's send that ends when `server` releases it, taken or refused.
QCoro::Task<QString> heldSend(Server *server, bool refused)
{
    auto wait = awaitSignal(server, &Server::released);
    co_await std::move(wait);
    // Thrown after the wait, so the refusal reaches whoever awaits the send, after the row has had
    // time to turn busy.
    if (refused) {
        throw ApiException(QStringLiteral("No."), 422);
    }
    co_return QStringLiteral("Done.");
}

class ThingList : public AdminListPage
{
    Q_OBJECT

public:
    // The page options, chips and search box are set up before watchPages() starts the list.
    // `server` is captured by reference in the loader and must outlive the page.
    explicit ThingList(Server &server, bool moreAfterEmpty = false)
        : AdminListPage(QStringLiteral("Things"))
    {
        if (moreAfterEmpty) {
            offerMoreAfterAnEmptyFirstPage();
        }
        addFilterBar(listFilter,
            { { std::nullopt, QStringLiteral("All") },
                { QStringLiteral("new"), QStringLiteral("New") } });
        // asYouType stores after a pause in typing, without Enter; RuledList leaves this argument
        // out and its tests press Enter.
        search = addSearchField(
            listSearch, QStringLiteral("Search things"), AdminSearchField::Searches::asYouType);
        watchPages<Thing>(firstPages,
            [&server](ProviderContainer &container, qint64 page) {
                // Reads the round at the moment "Load more" is pressed and does not watch it; new
                // rounds reach the list through the first page.
                return server.page(container.read(listRound), page);
            },
            { .name = QStringLiteral("things"),
                .emptyText = QStringLiteral("No things."),
                .delegate = AmountCardDelegate::of<Thing>(8,
                    [](const Thing &thing) -> AmountCardDelegate::Lines {
                        return { thing.name, {}, {}, {} };
                    }),
                .text = [](const Thing &thing) { return thing.name; } });
    }

    // The ids in model order, appended pages included, so a test can check order and duplicates in
    // one comparison.
    [[nodiscard]] QList<qint64> ids() const
    {
        QList<qint64> shown;
        for (int row = 0; row < model()->rowCount(); ++row) {
            shown << recordAt<Thing>(model()->index(row, 0))->id;
        }
        return shown;
    }

    // Relative to the page, so the answer does not depend on whether the page itself is on screen.
    [[nodiscard]] bool offersMore() const { return loadMoreButton()->isVisibleTo(this); }

    AdminSearchField *search = nullptr;
};

/// What the next first page of a RuledList is: rows with a total, rows without one, none.
enum class Reply { rows, rowsWithoutTotal, empty, failure };
// Kept as an int so that an int column of test data can be set into it directly; the provider
// casts it back to Reply.
const StateProvider<int> ruledReply(int(Reply::rows));
const StateProvider<QString> ruledSearch { QString() };
const StateProvider<AdminFilterKey> ruledFilter { AdminFilterKey() };
/// First pages computed so far.
int ruledLoads = 0;
/// What a failed first page says.
QString ruledFailure = QStringLiteral("Down.");

const FutureProvider<AdminList<Thing>> ruledFirstPages(
    [](Ref ref) -> QCoro::Task<AdminList<Thing>> {
        // The values are not used. Watching them is what makes a changed search or chip load a new
        // first page, which `ruledLoads` then counts.
        ref.watch(ruledSearch);
        ref.watch(ruledFilter);
        const auto reply = Reply(ref.watch(ruledReply));
        // Counted before the throw, so failed loads count as well.
        ++ruledLoads;
        if (reply == Reply::failure) {
            throw ApiException(ruledFailure, 500);
        }
        // The rows come from round 0 page 1: ids 1 to 3, of three pages, so "Load more" is
        // offered. The empty list keeps its default page numbers.
        AdminList<Thing> list = reply == Reply::empty ? AdminList<Thing>() : pageOf(0, 1);
        // Only the `rows` reply carries a total, and 41 differs from the three rows so that a test
        // can tell a sent total from counted rows.
        list.total = reply == Reply::rows ? std::optional<qint64>(41) : std::nullopt;
        co_return list;
    });

const QColor kNoteColor(0x6B, 0x72, 0x80);

/// A list with the rules a screen opts into: a total line, reloading on a repeated search or
/// chip, a search box without "Clear search", a worded "Load more" failure.
class RuledList : public AdminListPage
{
    Q_OBJECT

public:
    // Tests name just the rules they change; the rest keep these defaults. `clearable` alone
    // starts as true, so a plain RuledList has a search box that can be cleared.
    struct Rules
    {
        bool totalOverEmpty = false;
        bool reloadOnRepeat = false;
        bool clearable = true;
        bool errorView = false;
        bool emptyNote = false;
    };

    explicit RuledList(Rules rules)
        : AdminListPage(QStringLiteral("Things"))
    {
        bar = addFilterBar(ruledFilter,
            { { std::nullopt, QStringLiteral("All") },
                { QStringLiteral("new"), QStringLiteral("New") } });
        search = addSearchField(ruledSearch, QStringLiteral("Search things"));
        search->setClearable(rules.clearable);
        total = addTotalLine(rules.totalOverEmpty);
        setReloadOnRepeat(rules.reloadOnRepeat);
        if (rules.errorView) {
            // Called with the failure's message to make a new box, so a second failure gets a
            // second box. The object name is how the tests find it.
            setErrorView([](const QString &message) {
                auto *box = new QLabel(QStringLiteral("Box: ") + message);
                box->setObjectName(QStringLiteral("box"));
                return box;
            });
        }
        if (rules.emptyNote) {
            setEmptyTextLook(120, 12, kNoteColor);
        }
        setLoadMoreFailureText([](const QString &message, const ApiException *error) {
            // `error` is null when there is no ApiException to quote, and then the given message
            // is used unchanged.
            return error ? QStringLiteral("Said: ") + error->message() : message;
        });
        watchPages<Thing>(ruledFirstPages,
            [](ProviderContainer &, qint64) -> QCoro::Task<AdminList<Thing>> {
                throw ApiException(QStringLiteral("No page."), 500);
                // Never reached, yet needed: a co_return is what makes this lambda a coroutine.
                // Without it the exception would leave the call itself instead of arriving through
                // the task.
                co_return AdminList<Thing>();
            },
            { .name = QStringLiteral("things"),
                .emptyText = QStringLiteral("No things."),
                .delegate = AmountCardDelegate::of<Thing>(8,
                    [](const Thing &thing) -> AmountCardDelegate::Lines {
                        return { thing.name, {}, {}, {} };
                    }),
                .text = [](const Thing &thing) { return thing.name; } });
    }

    [[nodiscard]] bool settled() const
    {
        // Both parts matter: a reload can keep the old rows on screen, and then `shown()` is not
        // `loading` although a new page is still on its way.
        return view().shown() != AsyncValueViewBase::Shown::loading && !view().isRefreshing();
    }

    // `row` is just a key to mark busy and need not match a shown row. `server` must live until
    // the send has ended.
    void act(const QString &row, Server *server, bool refused)
    {
        rowAction(row).send([server, refused] { return heldSend(server, refused); });
    }

    AdminFilterBar *bar = nullptr;
    AdminSearchField *search = nullptr;
    QLabel *total = nullptr;
};

/// A first page that carries a count per chip and a right.
struct ThingPage : AdminList<Thing>
{
    qint64 newCount = 0;
    // False unless the page says otherwise, so a page built without it grants nothing.
    bool canManage = false;
};

/// What the next first page of a MetaList says.
enum class Meta { manages, mayNotManage, failure };
const StateProvider<int> metaReply(int(Meta::manages));

const FutureProvider<ThingPage> metaPages([](Ref ref) -> QCoro::Task<ThingPage> {
    const auto reply = Meta(ref.watch(metaReply));
    if (reply == Meta::failure) {
        throw ApiException(QStringLiteral("Down."), 500);
    }
    ThingPage page;
    // pageOf() returns the plain list, so only that part of the page is assigned; the count and
    // the right are filled in next.
    static_cast<AdminList<Thing> &>(page) = pageOf(0, 1);
    page.newCount = 2;
    page.canManage = reply == Meta::manages;
    co_return page;
});

/// A list whose chips and primary action follow its first page, wired before watchPages().
class MetaList : public AdminListPage
{
    Q_OBJECT

public:
    MetaList()
        : AdminListPage(QStringLiteral("Things"))
    {
        bar = addFilterBar(listFilter,
            { { std::nullopt, QStringLiteral("All") },
                { QStringLiteral("new"), QStringLiteral("New") } });
        // Only the rules are given here, as no page is being watched yet; the counts can come once
        // watchPages() below has a page.
        followFirstPage(bar,
            AdminFilterPageRules<ThingPage> {
                .count = [](const ThingPage &page, const AdminFilterKey &key) {
                    // The "New" chip gets 2 from the page, and the chip without a key gets the
                    // number of rows, 3. The cast gives both branches the same type.
                    return key ? page.newCount : qint64(page.data.size());
                } });
        // The member pointer names the right that decides whether the button shows; the empty
        // lambda is its click action.
        add = setPrimaryAction<ThingPage>(
            QStringLiteral("Add thing"), QStringLiteral("add"), [] {}, &ThingPage::canManage);
        // The second type argument names the page type, which differs from a plain AdminList here
        // because the chips and the button read its extra members.
        watchPages<Thing, ThingPage>(metaPages,
            [](ProviderContainer &, qint64) -> QCoro::Task<ThingPage> { co_return ThingPage(); },
            { .name = QStringLiteral("things"),
                .emptyText = QStringLiteral("No things."),
                .delegate = AmountCardDelegate::of<Thing>(8,
                    [](const Thing &thing) -> AmountCardDelegate::Lines {
                        return { thing.name, {}, {}, {} };
                    }),
                .text = [](const Thing &thing) { return thing.name; } });
    }

    [[nodiscard]] bool settled() const
    {
        return view().shown() != AsyncValueViewBase::Shown::loading && !view().isRefreshing();
    }

    AdminFilterBar *bar = nullptr;
    QuibButton *add = nullptr;
};

} // namespace admin_list_page_test

using namespace admin_list_page_test;

class AdminListPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadMoreAppendsUntilTheLastPage()
    {
        ProviderContainer container;
        Server server;
        ThingList list(server);
        list.show();
        QTRY_COMPARE(list.ids(), (QList<qint64> { 1, 2, 3 }));
        QVERIFY(list.offersMore());

        list.loadMore();
        // The second call must be ignored while page 2 is held; otherwise `asked` would list more
        // than 2 and 3 at the end.
        list.loadMore(); // one page at a time
        QVERIFY(list.loadMoreButton()->isBusy());
        server.release();
        QTRY_COMPARE(list.ids(), (QList<qint64> { 1, 2, 3, 4, 5, 6 }));
        QVERIFY(!list.loadMoreButton()->isBusy());
        QTest::mouseClick(list.loadMoreButton(), Qt::LeftButton);
        server.release();
        QTRY_COMPARE(list.ids().size(), 9);
        // Three pages of three rows: page 1 came from the provider, so the server saw 2 and 3, and
        // at the last page the button goes.
        QCOMPARE(server.asked, (QList<qint64> { 2, 3 }));
        QVERIFY(!list.offersMore());
    }

    void anEmptyFirstPageOffersMoreOnlyWhereAsked_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::newRow("by default") << false;
        QTest::newRow("asked for") << true;
    }

    void anEmptyFirstPageOffersMoreOnlyWhereAsked()
    {
        QFETCH(bool, asked);
        ProviderContainer container;
        // Set before the list exists, so the empty round is the first page it gets to see.
        container.set(listRound, kEmptyFirst);
        Server server;
        ThingList list(server, asked);
        list.show();
        // Waits for the data state because an empty list of ids would also match while the page is
        // still loading.
        QTRY_COMPARE(list.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(list.offersMore(), asked);
        if (asked) {
            list.loadMore();
            server.release();
            QTRY_COMPARE(list.ids(), (QList<qint64> { 904, 905, 906 }));
            // Page 2 of 3 has arrived, so the offer goes on as for a list that started with rows.
            QVERIFY(list.offersMore());
        }
    }

    void newFirstPageDropsTheAppendedRows()
    {
        ProviderContainer container;
        Server server;
        ThingList list(server);
        list.show();
        QTRY_VERIFY(list.offersMore());
        list.loadMore();
        server.release();
        QTRY_COMPARE(list.ids().size(), 6);

        container.set(listRound, 1);
        // Round 1 replaces all six rows, the appended page included, and does not add to them.
        QTRY_COMPARE(list.ids(), (QList<qint64> { 101, 102, 103 }));
        QVERIFY(list.offersMore());
        list.loadMore();
        QCOMPARE(server.asked.last(), 2); // counts start again from the new first page
        server.release();
        QTRY_COMPARE(list.ids().size(), 6);
    }

    void pageArrivingAfterANewFirstPageIsDropped()
    {
        ProviderContainer container;
        Server server;
        ThingList list(server);
        list.show();
        QTRY_VERIFY(list.offersMore());
        list.loadMore(); // held by the server

        container.set(listRound, 1);
        QTRY_COMPARE(list.ids(), (QList<qint64> { 101, 102, 103 }));
        QVERIFY(!list.loadMoreButton()->isBusy()); // the new list may load its own
        // Ends the old request, whose answer would be things 4 to 6 of round 0.
        server.release();
        // Lets pending events run, so a wrongly appended page would have its chance to show before
        // the ids are compared again.
        QTest::qWait(0);
        QCOMPARE(list.ids(), (QList<qint64> { 101, 102, 103 }));
    }

    void searchStoresTheTrimmedTextOncePauseEnds()
    {
        ProviderContainer container;
        container.set(listSearch, QStringLiteral("kept"));
        Server server;
        // On the heap, because the test deletes the page while its timer is still running.
        auto *list = new ThingList(server);
        QCOMPARE(list->search->text(), QStringLiteral("kept")); // what filters the list shows
        QCOMPARE(list->search->debounceTimer()->interval(), 350);

        // Typed after "kept", this gives "kept more "; the trim takes the outer blank and leaves
        // the inner one, hence "kept more".
        QTest::keyClicks(list->search, QStringLiteral(" more "));
        QVERIFY(list->search->debounceTimer()->isActive());
        QCOMPARE(container.read(listSearch), QStringLiteral("kept"));
        // Restarts the same timer with no delay, so the test need not wait out the 350 ms.
        list->search->debounceTimer()->start(0); // the pause ends
        QTRY_COMPARE(container.read(listSearch), QStringLiteral("kept more"));

        QTest::keyClicks(list->search, QStringLiteral("x"));
        delete list; // closed while the timer waits: nothing is stored
        QTest::qWait(0);
        QCOMPARE(container.read(listSearch), QStringLiteral("kept more"));
    }

    // A sent total wins; without one the rows are counted, which gives 3, or 0 for an empty page.
    // Over an empty list the line shows only if the rule asks for it, and over a failure it stays
    // hidden even then.
    void totalLineFollowsTheFirstPage_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("overEmpty");
        QTest::addColumn<QString>("shown"); // empty: hidden

        QTest::newRow("rows") << int(Reply::rows) << false << QStringLiteral("41 total");
        QTest::newRow("no total sent: the rows counted")
            << int(Reply::rowsWithoutTotal) << false << QStringLiteral("3 total");
        QTest::newRow("empty, shown over it")
            << int(Reply::empty) << true << QStringLiteral("0 total");
        QTest::newRow("empty, hidden over it") << int(Reply::empty) << false << QString();
        QTest::newRow("failed") << int(Reply::failure) << true << QString();
    }

    void totalLineFollowsTheFirstPage()
    {
        QFETCH(int, reply);
        QFETCH(bool, overEmpty);
        QFETCH(QString, shown);
        ProviderContainer container;
        // Set before the list is built, so this reply is its first page and not a reload.
        container.set(ruledReply, reply);
        RuledList list({ .totalOverEmpty = overEmpty });
        list.show();
        QTRY_VERIFY(list.settled());
        QCOMPARE(list.total->isVisible(), !shown.isEmpty());
        if (!shown.isEmpty()) {
            QCOMPARE(list.total->text(), shown);
            QVERIFY(list.total->y() < list.view().y()); // over the rows or the empty text
        }
    }

    void totalLineHidesWhileAFailureShows()
    {
        ProviderContainer container;
        RuledList list({ .totalOverEmpty = true });
        list.show();
        QTRY_VERIFY(list.total->isVisible());
        // Goes from rows to a failure and then to an empty page, to show that the line hides for
        // the failure and comes back with the new count, not the old 41.
        container.set(ruledReply, int(Reply::failure));
        QTRY_VERIFY(list.view().shown() == AsyncValueViewBase::Shown::error);
        QVERIFY(!list.total->isVisible());
        container.set(ruledReply, int(Reply::empty));
        QTRY_VERIFY(list.total->isVisible());
        QCOMPARE(list.total->text(), QStringLiteral("0 total"));
    }

    void errorViewStandsInForTheFailure()
    {
        ProviderContainer container;
        container.set(ruledReply, int(Reply::failure));
        RuledList list({ .errorView = true });
        list.show();
        QLabel *box = nullptr;
        QTRY_VERIFY((box = list.findChild<QLabel *>(QStringLiteral("box"))));
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Box: Down."));
        QVERIFY(!list.view().isVisible()); // no second text, no "Retry"
        QVERIFY(!list.total->isVisible());

        // A QPointer turns null when its object is destroyed, so it shows that the old box was
        // deleted and not merely hidden.
        QPointer<QLabel> gone(box);
        ruledFailure = QStringLiteral("Gone."); // failing again, otherwise
        // `ruledFailure` is a plain global that no provider watches, so changing it loads nothing;
        // refresh() makes the provider run again and read it.
        list.view().refresh();
        QTRY_VERIFY(!gone);
        // Put back for later tests, but only after the old box is gone, when the second failure
        // has already read the new text.
        ruledFailure = QStringLiteral("Down.");
        QTRY_VERIFY((box = list.findChild<QLabel *>(QStringLiteral("box"))));
        QCOMPARE(box->text(), QStringLiteral("Box: Gone."));
        QVERIFY(box->isVisible());

        gone = box;
        container.set(ruledReply, int(Reply::rows));
        QTRY_VERIFY(list.view().shown() == AsyncValueViewBase::Shown::data);
        QVERIFY(list.view().isVisible());
        // Once rows arrive the box has to be deleted and the view shown again in its place.
        QTRY_VERIFY(!gone);
        QVERIFY(list.total->isVisible());
    }

    void repeatedSearchOrChipReloadsWhenAsked_data()
    {
        QTest::addColumn<bool>("reloadOnRepeat");
        QTest::addColumn<bool>("byChip");
        QTest::newRow("chip, reloads") << true << true;
        QTest::newRow("search, reloads") << true << false;
        QTest::newRow("chip, by default nothing") << false << true;
        QTest::newRow("search, by default nothing") << false << false;
    }

    void repeatedSearchOrChipReloadsWhenAsked()
    {
        QFETCH(bool, reloadOnRepeat);
        QFETCH(bool, byChip);
        ProviderContainer container;
        RuledList list({ .reloadOnRepeat = reloadOnRepeat });
        list.show();
        QTRY_VERIFY(list.settled());
        // The counter runs on across tests, so only the difference means anything.
        const int before = ruledLoads;
        if (byChip) {
            QTest::mouseClick(list.bar->chips()[0], Qt::LeftButton); // the chosen one
        } else {
            QTest::keyClicks(list.search, QStringLiteral("  ")); // blank, as stored
            QTest::keyClick(list.search, Qt::Key_Return);
        }
        QTRY_VERIFY(list.settled());
        QCOMPARE(ruledLoads, before + (reloadOnRepeat ? 1 : 0));
        // Both cells still hold what they held before, so the extra load comes from the repeat
        // itself and not from a changed value.
        QVERIFY(container.read(ruledSearch).isEmpty());
        QCOMPARE(container.read(ruledFilter), AdminFilterKey());
    }

    void clearSearchOnlyWhereOffered_data()
    {
        QTest::addColumn<bool>("clearable");
        QTest::newRow("offered") << true;
        QTest::newRow("not offered") << false;
    }

    void clearSearchOnlyWhereOffered()
    {
        QFETCH(bool, clearable);
        ProviderContainer container;
        RuledList list({ .clearable = clearable });
        list.show();
        QAction *clear = list.search->clearAction();
        QCOMPARE(clear->text(), QStringLiteral("Clear search"));
        QTest::keyClicks(list.search, QStringLiteral("vpn"));
        QVERIFY(!clear->isVisible()); // typing alone stores nothing
        QTest::keyClick(list.search, Qt::Key_Return);
        QCOMPARE(container.read(ruledSearch), QStringLiteral("vpn"));
        // With a search stored, only the `clearable` rule can keep the action hidden.
        QCOMPARE(clear->isVisible(), clearable);
        if (clearable) {
            clear->trigger();
            QVERIFY(container.read(ruledSearch).isEmpty());
            QVERIFY(list.search->text().isEmpty());
            QVERIFY(!clear->isVisible());
        }
    }

    void failedLoadMoreIsWordedByThePage()
    {
        ProviderContainer container;
        RuledList list({});
        list.show();
        // Waits for the button as well, because the rows and the offer of more both have to be in
        // place before loading.
        QTRY_VERIFY(list.settled() && list.loadMoreButton()->isVisibleTo(&list));
        list.loadMore();
        QTRY_VERIFY(!list.loadMoreButton()->isBusy());
        // A failed page adds nothing and removes nothing: the three rows of the first page stay.
        QCOMPARE(list.model()->rowCount(), 3);
        QVERIFY(list.loadMoreButton()->isVisibleTo(&list)); // to try again
        auto *notice = list.findChild<QLabel *>(QStringLiteral("noticeText"));
        QVERIFY(notice);
        // The loader throws an ApiException, so the page's own wording is used: "Said: " before
        // the error's message.
        QCOMPARE(notice->text(), QStringLiteral("Said: No page."));
    }

    void emptyTextTakesTheLookGiven_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("given") << true;
        QTest::newRow("the theme's") << false;
    }

    void emptyTextTakesTheLookGiven()
    {
        QFETCH(bool, given);
        ProviderContainer container;
        container.set(ruledReply, int(Reply::empty));
        RuledList list({ .emptyNote = given });
        list.show();
        // The label is looked up without waiting, so it must exist before the page has loaded;
        // only its visibility is waited for.
        auto *empty = list.findChild<QLabel *>(QStringLiteral("emptyText"));
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("No things."));
        // The three values are those given to setEmptyTextLook(): top margin, pixel size and
        // colour. Without the rule none of them may apply.
        QCOMPARE(empty->contentsMargins().top(), given ? 120 : 0);
        QCOMPARE(empty->font().pixelSize() == 12, given);
        QCOMPARE(empty->palette().color(QPalette::WindowText) == kNoteColor, given);
    }

    void rowActionMarksItsRowBusyWhileItSends_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }

    void rowActionMarksItsRowBusyWhileItSends()
    {
        QFETCH(bool, refused);
        ProviderContainer container;
        Server server;
        RuledList list({});
        list.show();
        QTRY_VERIFY(list.settled());
        list.act(QStringLiteral("7"), &server, refused);
        // "7" is not among the shown ids 1 to 3: busy marks go by key, and "8" shows that they do
        // not spread to other keys.
        QTRY_VERIFY(list.isRowBusy(QStringLiteral("7")));
        QVERIFY(!list.isRowBusy(QStringLiteral("8")));
        server.release();
        // Holds for both data rows, so a refused send has to clear the mark just as a successful
        // one does.
        QTRY_VERIFY(!list.isRowBusy(QStringLiteral("7")));
    }

    void headerFollowsTheFirstPage_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<bool>("offered");

        // 3 is the number of rows on the page and 2 its `newCount`, so each chip shows where its
        // number came from.
        const QStringList counted { QStringLiteral("All 3"), QStringLiteral("New 2") };
        QTest::newRow("may manage") << int(Meta::manages) << counted << true;
        QTest::newRow("may not manage") << int(Meta::mayNotManage) << counted << false;
        QTest::newRow("failed") << int(Meta::failure)
                                << QStringList { QStringLiteral("All"), QStringLiteral("New") }
                                << false;
    }

    void headerFollowsTheFirstPage()
    {
        QFETCH(int, reply);
        QFETCH(QStringList, chips);
        QFETCH(bool, offered);
        ProviderContainer container;
        MetaList list;
        list.show();
        // Starts from a page that grants the right and waits for the button, so the "not offered"
        // rows prove that it is taken away and not just late. For the failed row the counts have
        // to go too.
        QTRY_VERIFY(list.settled() && list.add->isVisible());
        container.set(metaReply, reply); // a new first page
        QTRY_VERIFY(list.settled());
        const QStringList shown { list.bar->chips()[0]->text(), list.bar->chips()[1]->text() };
        QCOMPARE(shown, chips);
        QCOMPARE(list.add->isVisible(), offered);
        QCOMPARE(list.add->text(), QStringLiteral("Add thing"));
    }

    void f5InAHeaderRefreshesTheList_data()
    {
        QTest::addColumn<QString>("header");
        QTest::newRow("search box") << QStringLiteral("search");
        QTest::newRow("chip") << QStringLiteral("chip");
        QTest::newRow("the screen's own, added last") << QStringLiteral("own");
    }

    void f5InAHeaderRefreshesTheList()
    {
        QFETCH(QString, header);
        ProviderContainer container;
        RuledList list({});
        auto *own = new QLineEdit;
        // Added after the constructor has called watchPages(), so F5 must also work in headers
        // that arrive later.
        list.addHeader(own);
        list.show();
        list.activateWindow();
        // Keyboard focus needs an active window; without one the hasFocus() check below would time
        // out.
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QTRY_VERIFY(list.settled());
        QWidget *target = own;
        if (header == QLatin1String("search")) {
            target = list.search;
        } else if (header == QLatin1String("chip")) {
            target = list.bar->chips()[1];
        }
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        // Pressed twice, to show that the key still works after a refresh has run.
        for (int press = 1; press <= 2; ++press) {
            const int before = ruledLoads;
            QTest::keyClick(target, Qt::Key_F5);
            QTRY_COMPARE(ruledLoads, before + 1);
            // The first comparison shows that a load began; settling before the second gives a
            // duplicate load time to be counted.
            QTRY_VERIFY(list.settled());
            QCOMPARE(ruledLoads, before + 1); // once, not also through the view's own keys
        }
    }

    void chipsFollowTheirCell()
    {
        ProviderContainer container;
        Server server;
        ThingList list(server);
        // ThingList does not keep a pointer to its bar, so it is looked up by type.
        auto *bar = list.findChild<AdminFilterBar *>();
        QTest::mouseClick(bar->chips()[1], Qt::LeftButton);
        QCOMPARE(container.read(listFilter), AdminFilterKey(QStringLiteral("new")));
        QVERIFY(bar->chips()[1]->isChecked());
        // The other direction: clearing the cell must move the choice back to "All" at once, as
        // nothing waits here.
        container.set(listFilter, AdminFilterKey());
        QVERIFY(bar->chips()[0]->isChecked());
    }
};

// Server, the list pages and this test class declare Q_OBJECT in a .cpp, so their moc output has
// to be included below, after their definitions.
ZELQA_TEST(AdminListPageTest);
#include "admin_list_page_test.moc"
