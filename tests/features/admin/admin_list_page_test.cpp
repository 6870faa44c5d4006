#include "core/await_signal.h"
#include "features/admin/admin_list_page.h"
#include "features/admin/admin_search_field.h"
#include "support/test_registry.h"
#include "widgets/lists/amount_card_delegate.h"
#include "widgets/quib/quib_button.h"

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
const StateProvider<AdminFilterKey> listFilter { AdminFilterKey() };

/// Page `page` of round `round`: three things, of three pages.
AdminList<Thing> pageOf(int round, qint64 page)
{
    AdminList<Thing> list;
    for (int i = 1; i <= 3; ++i) {
        const qint64 id = round * 100 + (page - 1) * 3 + i;
        list.data.push_back({ id, QStringLiteral("Thing %1").arg(id) });
    }
    list.currentPage = page;
    list.lastPage = 3;
    return list;
}

const FutureProvider<AdminList<Thing>> firstPages(
    [](Ref ref) -> QCoro::Task<AdminList<Thing>> { co_return pageOf(ref.watch(listRound), 1); });

/// Holds every further page until released; counts the pages asked for.
class Server : public QObject
{
    Q_OBJECT

public:
    QList<qint64> asked;

    void release() { Q_EMIT released(); }

    QCoro::Task<AdminList<Thing>> page(int round, qint64 page)
    {
        asked << page;
        auto wait = awaitSignal(this, &Server::released);
        co_await std::move(wait);
        co_return pageOf(round, page);
    }

Q_SIGNALS:
    void released();
};

class ThingList : public AdminListPage
{
    Q_OBJECT

public:
    explicit ThingList(Server &server)
        : AdminListPage(QStringLiteral("Things"))
    {
        addFilterBar(listFilter,
            { { std::nullopt, QStringLiteral("All") },
                { QStringLiteral("new"), QStringLiteral("New") } });
        search = addSearchField(
            listSearch, QStringLiteral("Search things"), std::chrono::milliseconds(350));
        watchPages<Thing>(firstPages,
            [&server](ProviderContainer &container, qint64 page) {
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

    [[nodiscard]] QList<qint64> ids() const
    {
        QList<qint64> shown;
        for (int row = 0; row < model()->rowCount(); ++row) {
            shown << recordAt<Thing>(model()->index(row, 0))->id;
        }
        return shown;
    }

    [[nodiscard]] bool offersMore() const { return loadMoreButton()->isVisibleTo(this); }

    AdminSearchField *search = nullptr;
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
        list.loadMore(); // one page at a time
        QVERIFY(list.loadMoreButton()->isBusy());
        server.release();
        QTRY_COMPARE(list.ids(), (QList<qint64> { 1, 2, 3, 4, 5, 6 }));
        QVERIFY(!list.loadMoreButton()->isBusy());
        QTest::mouseClick(list.loadMoreButton(), Qt::LeftButton);
        server.release();
        QTRY_COMPARE(list.ids().size(), 9);
        QCOMPARE(server.asked, (QList<qint64> { 2, 3 }));
        QVERIFY(!list.offersMore());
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
        server.release();
        QTest::qWait(0);
        QCOMPARE(list.ids(), (QList<qint64> { 101, 102, 103 }));
    }

    void searchStoresTheTrimmedTextOncePauseEnds()
    {
        ProviderContainer container;
        container.set(listSearch, QStringLiteral("kept"));
        Server server;
        auto *list = new ThingList(server);
        QCOMPARE(list->search->text(), QStringLiteral("kept")); // what filters the list shows
        QCOMPARE(list->search->debounceTimer()->interval(), 350);

        QTest::keyClicks(list->search, QStringLiteral(" more "));
        QVERIFY(list->search->debounceTimer()->isActive());
        QCOMPARE(container.read(listSearch), QStringLiteral("kept"));
        list->search->debounceTimer()->start(0); // the pause ends
        QTRY_COMPARE(container.read(listSearch), QStringLiteral("kept more"));

        QTest::keyClicks(list->search, QStringLiteral("x"));
        delete list; // closed while the timer waits: nothing is stored
        QTest::qWait(0);
        QCOMPARE(container.read(listSearch), QStringLiteral("kept more"));
    }

    void chipsFollowTheirCell()
    {
        ProviderContainer container;
        Server server;
        ThingList list(server);
        auto *bar = list.findChild<AdminFilterBar *>();
        QTest::mouseClick(bar->chips()[1], Qt::LeftButton);
        QCOMPARE(container.read(listFilter), AdminFilterKey(QStringLiteral("new")));
        QVERIFY(bar->chips()[1]->isChecked());
        container.set(listFilter, AdminFilterKey());
        QVERIFY(bar->chips()[0]->isChecked());
    }
};

ZELQA_TEST(AdminListPageTest);
#include "admin_list_page_test.moc"
