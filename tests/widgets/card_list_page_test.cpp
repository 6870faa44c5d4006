/*
 * Drives a card list page through real widgets and input: loads, reloads, failures, clicks, keys,
 * accessibility, row heights and the room kept for a floating button. The page tests share one
 * path: g_items feeds itemsProvider, an ItemsPage watches that provider, and the test waits until
 * the list appears. A later change of g_items reaches the page when the test invalidates the
 * provider or refreshes the view. The globals are read when the provider runs, so they have to be
 * set before the load is caused. The test of further pages works on a RecordListModel directly,
 * without page or provider.
 */
#include "core/api_exception.h"
#include "support/test_registry.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/lists/card_list_page.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTest>
#include <algorithm>

namespace card_list_page_fixture {

struct Item
{
    qint64 id = 0;
    QString title;
    int lines = 1;

    // Compares id, title and lines, so a record that kept its id but got a new title counts as
    // different.
    friend bool operator==(const Item &, const Item &) = default;
};

// What the provider gives on its next load.
std::vector<Item> g_items;
bool g_fails = false;

// The body is a coroutine, so the exception ends up in the task and reaches whoever awaits it, not
// the code that started the load. Both globals are read on each run, which is how a test decides
// what the next load brings.
const FutureProvider<std::vector<Item>> itemsProvider([](Ref) -> QCoro::Task<std::vector<Item>> {
    if (g_fails) {
        throw ApiException(QStringLiteral("Server down."), 503);
    }
    std::vector<Item> loaded = g_items; // a copy: the next load may give the same again
    co_return loaded;
});

/// "1 2 3*" reads as ids 1, 2 and 3; a star marks a changed title.
std::vector<Item> items(const QString &spec)
{
    std::vector<Item> result;
    // For "3*" the star sets `changed` and is then removed, giving id 3 and the title "Item 3
    // (new)". It has to go before toLongLong(), which returns 0 for text that is not a number.
    // Doubled blanks and an empty spec add no record.
    for (QString token : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool changed = token.endsWith(QLatin1Char('*'));
        token.remove(QLatin1Char('*'));
        result.push_back({ token.toLongLong(),
            QStringLiteral("Item ") + token + (changed ? QStringLiteral(" (new)") : QString()) });
    }
    return result;
}

// Both ends are included: range(5, 7) gives "5 6 7". A first id above the last gives an empty
// string.
QString range(int first, int last)
{
    QStringList ids;
    for (int id = first; id <= last; ++id) {
        ids << QString::number(id);
    }
    return ids.join(QLatin1Char(' '));
}

class ItemDelegate : public RecordCardDelegate<Item>
{
public:
    ItemDelegate()
        : RecordCardDelegate({})
    { }

protected:
    // A line of 20 pixels for every line the title wraps to, and at least `lines` of them.
    [[nodiscard]] int recordHeight(const Item &item, int width) const override
    {
        // The height depends on the record and on the width. With `lines` at 3 a title on one line
        // gives 60 pixels; with `lines` at 1 a title wrapping to two lines gives 40.
        const auto wrapped = int(wrappedLines(item.title, smallFont(), width, 10).size());
        return 20 * std::max(item.lines, wrapped);
    }
    void paintRecord(QPainter &painter, const QRect &content, const Item &item) const override
    {
        drawElided(painter, content, smallFont(), Qt::black, item.title);
    }
};

class ItemsPage : public CardListPage
{
public:
    ItemsPage()
        : CardListPage(QStringLiteral("Items"))
    {
        watchList(itemsProvider,
            { .name = QStringLiteral("itemList"),
                .emptyText = QStringLiteral("Nothing here."),
                .delegate = new ItemDelegate,
                .text = [](const Item &item) { return item.title; },
                .open = [this](const Item &item) { opened << item.id; } });
    }

    // Ids in the order they were opened. An id is added again each time its record opens, so a
    // click that fired twice would show.
    QList<qint64> opened;
};

/// Shows `page` until its list is there, and has the list read the page's model through
/// `proxy`; null when the list does not come.
CardListView *showThrough(ItemsPage &page, QSortFilterProxyModel &proxy)
{
    // The size is fixed so that forty rows do not fit and the list has something to scroll.
    page.resize(400, 500);
    page.show();
    if (!QTest::qWaitFor([&page] { return page.list() != nullptr; })) {
        return nullptr;
    }
    // The proxy gets its source first, so the list switches to a model that already has its rows.
    // Callers declare the proxy after the page, so it is destroyed first; a Qt item view lets go
    // of a model that is destroyed.
    proxy.setSourceModel(page.model());
    page.list()->setModel(&proxy);
    return page.list();
}

/// The rows as the view sees them: "id:title" each.
QStringList rowsOf(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        // A row without a record becomes "?", which fails the comparison readably instead of
        // dereferencing null. The index may belong to a proxy or to the page's own model.
        const Item *item = recordAt<Item>(model.index(row, 0));
        rows << (item ? QString::number(item->id) + QLatin1Char(':') + item->title
                      : QStringLiteral("?"));
    }
    return rows;
}

// Has to produce the same "id:title" text as the overload for models, because the tests compare
// the two results directly.
QStringList rowsOf(const std::vector<Item> &list)
{
    QStringList rows;
    for (const Item &item : list) {
        rows << QString::number(item.id) + QLatin1Char(':') + item.title;
    }
    return rows;
}

} // namespace card_list_page_fixture

using namespace card_list_page_fixture;

class CardListPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // QTest calls this before each test function and each data row, so a row starts with a new
        // container and an empty source. Pages are locals of the tests and are gone before
        // cleanup() drops the container.
        m_container.emplace();
        g_items.clear();
        g_fails = false;
    }

    void cleanup() { m_container.reset(); }

    void reloadChangesRowsInPlace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<qint64>("current"); // 0: the current row goes away

        // In each data row the current row is index 19, which holds id 20 before the reload.
        // Afterwards it is at index 21 with two rows added on top, 15 with ids 1 to 4 removed, and
        // 39 when moved to the end.
        const QString base = range(1, 40);
        QTest::newRow("new rows at the top")
            << base << QStringLiteral("41 42 ") + base << qint64(20);
        QTest::newRow("rows above the current one removed") << base << range(5, 40) << qint64(20);
        QTest::newRow("current one moved to the end")
            << base << range(1, 19) + QStringLiteral(" ") + range(21, 40) + QStringLiteral(" 20")
            << qint64(20);
        QTest::newRow("records changed")
            << base << range(1, 19) + QStringLiteral(" 20* 21* ") + range(22, 40) << qint64(20);
        // The lambda is called on the spot. Reversed, id n sits at index 40 - n, so id 20 moves by
        // just one row while the rows around it change sides.
        QTest::newRow("order reversed") << base << [] {
            QStringList ids = range(1, 40).split(QLatin1Char(' '));
            std::reverse(ids.begin(), ids.end());
            return ids.join(QLatin1Char(' '));
        }() << qint64(20);
        // Id 7 is at indexes 6 and 40 before, and at 0, 7 and 41 after. The reload must keep all
        // of them, so an id alone does not identify a row.
        QTest::newRow("an id listed twice")
            << base + QStringLiteral(" 7") << QStringLiteral("7 ") + base + QStringLiteral(" 7")
            << qint64(20);
        QTest::newRow("everything replaced") << base << range(101, 140) << qint64(0);
    }

    // Behind a proxy and under the model testers: a reload moves rows, never resets, and the
    // list keeps its scroll position, current row and focus.
    void reloadChangesRowsInPlace()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(qint64, current);

        g_items = items(before);
        ItemsPage page;
        QSortFilterProxyModel proxy;
        CardListView *list = showThrough(page, proxy);
        QVERIFY(list);
        // The testers watch the model signals from here on and report an inconsistent insert, move
        // or removal as a test failure. One sits on each side of the proxy, since the proxy
        // translates the source's signals.
        QAbstractItemModelTester sourceTester(
            page.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxyTester(
            &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Created after the first load, so it counts just the resets that the reload causes.
        QSignalSpy resets(page.model(), &QAbstractItemModel::modelReset);

        page.activateWindow();
        // hasFocus() is true only in the active window, so the focus check further down depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        list->setFocus();
        list->setCurrentIndex(proxy.index(19, 0));
        // A scroll bar cuts a value down to its maximum. Setting 600 before the rows are laid out
        // would leave a smaller value and spoil the later comparison.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 600);
        list->verticalScrollBar()->setValue(600);

        g_items = items(after);
        m_container->invalidate(itemsProvider);
        QTRY_COMPARE(rowsOf(proxy), rowsOf(g_items));
        QCOMPARE(rowsOf(*page.model()), rowsOf(g_items));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(page.list(), list);
        QVERIFY(list->hasFocus());
        QCOMPARE(list->verticalScrollBar()->value(), 600);
        if (current != 0) {
            const Item *item = recordAt<Item>(list->currentIndex());
            QVERIFY(item);
            QCOMPARE(item->id, current);
        }
    }

    // Walks one page through empty, data, error, data and empty again. list() is null while the
    // empty text or the error shows, yet the same list widget returns afterwards, and so does the
    // same empty label.
    void emptyTextErrorAndBackToTheSameList()
    {
        ItemsPage page;
        page.show();
        QTRY_COMPARE(page.view().shown(), AsyncValueViewBase::Shown::data);
        auto *empty = qobject_cast<QLabel *>(page.view().body());
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("Nothing here."));
        QVERIFY(!page.list());

        g_items = items(QStringLiteral("1 2"));
        page.view().refresh();
        QTRY_VERIFY(page.list());
        CardListView *list = page.list();
        QCOMPARE(list->objectName(), QStringLiteral("itemList"));
        // data() without a role asks for the display role, which gives the title returned by the
        // `text` callback.
        QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("Item 2"));

        g_fails = true;
        page.view().refresh();
        QTRY_COMPARE(page.view().shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(page.view().errorText(), QStringLiteral("Server down."));
        QVERIFY(!page.list());

        g_fails = false;
        g_items = items(QStringLiteral("2 3"));
        page.view().refresh();
        QTRY_VERIFY(page.list());
        QCOMPARE(page.list(), list);
        QCOMPARE(rowsOf(*page.model()), rowsOf(g_items));

        g_items.clear();
        page.view().refresh();
        // The cast gives both sides of the comparison the same pointer type, which QCOMPARE needs.
        QTRY_COMPARE(page.view().body(), static_cast<QWidget *>(empty));
        QCOMPARE(page.model()->rowCount(), 0);
    }

    void clicksAndKeysOpenTheRecordBehindAProxy()
    {
        g_items = items(QStringLiteral("5 6 7"));
        ItemsPage page;
        QSortFilterProxyModel proxy;
        CardListView *list = showThrough(page, proxy);
        QVERIFY(list);
        // The order is now the reverse of the source. Taking the proxy's row 0 for a source row
        // would open 5, so the expected 7 shows that the index is mapped.
        proxy.sort(0, Qt::DescendingOrder); // 7 6 5

        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualRect(proxy.index(0, 0)).center());
        QCOMPARE(page.opened, QList<qint64> { 7 });

        list->setFocus();
        list->setCurrentIndex(proxy.index(0, 0));
        // Down goes to 6 and Return opens it; Down goes to 5, which Enter and then Space open; A
        // opens nothing. With the click before, that makes 7, 6, 5, 5.
        for (const int key : { Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Enter,
                 Qt::Key_Space, Qt::Key_A }) {
            QTest::keyClick(list, Qt::Key(key));
        }
        QCOMPARE(page.opened, (QList<qint64> { 7, 6, 5, 5 }));
    }

    // A screen reader hears a row that opens as a button whose press opens what a click opens,
    // the others as list items; each row keeps its own name through a reload.
    void rowsAreHeardAsButtonsThatOpen()
    {
        const QString press = QAccessibleActionInterface::pressAction();
        g_items = items(QStringLiteral("5 6 7"));
        ItemsPage page;
        page.resize(400, 500);
        page.show();
        QTRY_VERIFY(page.list());
        CardListView *list = page.list();
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(heard->role(), QAccessible::List);
        QCOMPARE(heard->childCount(), 3);

        QAccessibleInterface *row = heard->child(1);
        QCOMPARE(row->role(), QAccessible::Button);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Item 6"));
        QCOMPARE(heard->indexOfChild(row), 1);
        QCOMPARE(row->parent(), heard);
        QVERIFY(row->actionInterface()->actionNames().contains(press));
        // One mouse click and one accessible press on the same row, so id 6 has to be recorded
        // twice.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
            list->visualRect(list->model()->index(1, 0)).center());
        row->actionInterface()->doAction(press);
        QCOMPARE(page.opened, (QList<qint64> { 6, 6 }));
        QCOMPARE(heard->childAt(row->rect().center().x(), row->rect().center().y()), row);

        // Takes the opening away from id 7 while the page runs. Its row must then be heard as a
        // list item without a press action, and a press must add nothing to `opened`.
        list->setRowOpens([](const QModelIndex &index) { return recordAt<Item>(index)->id != 7; });
        QAccessibleInterface *still = heard->child(2);
        QCOMPARE(still->role(), QAccessible::ListItem);
        QVERIFY(!still->actionInterface()->actionNames().contains(press));
        still->actionInterface()->doAction(press);
        QCOMPARE(page.opened.size(), 2);

        // Id 6 goes, 7 moves from index 2 to 0 with a new title, and 5 moves from 0 to 1. `row`
        // and `still` were fetched before the reload, so they show whether an interface follows
        // its record or its position.
        g_items = items(QStringLiteral("7* 5"));
        m_container->invalidate(itemsProvider);
        QTRY_COMPARE(page.model()->rowCount(), 2);
        QVERIFY(!row->isValid()); // its record is gone
        QCOMPARE(heard->childCount(), 2);
        QCOMPARE(heard->child(0)->text(QAccessible::Name), QStringLiteral("Item 7 (new)"));
        QCOMPARE(heard->child(1)->text(QAccessible::Name), QStringLiteral("Item 5"));
        QCOMPARE(heard->child(0), still);
    }

    void rowsAreMeasuredAgainWhenTheRecordOrTheWidthChanges()
    {
        g_items = items(QStringLiteral("1 2"));
        g_items[1].title = QStringLiteral("A title long enough to take two lines or more once the "
                                          "list is narrow");
        ItemsPage page;
        page.resize(900, 500);
        page.show();
        QTRY_VERIFY(page.list());
        CardListView *list = page.list();
        const auto height
            = [list](int row) { return list->visualRect(list->model()->index(row, 0)).height(); };
        const int first = height(0);
        const int second = height(1);

        // The row's own count goes from 1 to 3, so its height grows by two lines of 20 pixels.
        // Comparing with the height measured before leaves out whatever the card adds around the
        // content.
        g_items[0].lines = 3;
        m_container->invalidate(itemsProvider);
        QTRY_COMPARE(height(0), first + 40);

        // Only narrower, not lower: a list lays out again on a change of height anyway.
        list->resize(220, list->height());
        // At least one more wrapped line; how many there are depends on the font, so no exact
        // height is expected.
        QTRY_VERIFY(height(1) >= second + 20);
    }

    void furtherPageAppendsNewIdsAndUpdatesKnownOnes()
    {
        RecordListModel<Item> model;
        QAbstractItemModelTester tester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // apply() sets the first page and append() adds the next. Id 3 is known and is updated in
        // its place, 4 and 5 are added, and the second 4 adds no row. An empty page changes
        // nothing.
        model.apply(items(QStringLiteral("1 2 3")));
        // The server's pages shifted: 3 comes again, changed, before the new ones.
        model.append(items(QStringLiteral("3* 4 5 4")));
        QCOMPARE(rowsOf(model), rowsOf(items(QStringLiteral("1 2 3* 4 5"))));
        model.append({});
        QCOMPARE(model.rowCount(), 5);
    }

    void primaryActionKeepsTheEndClear_data()
    {
        QTest::addColumn<bool>("footer"); // a "Load more" under the list
        QTest::addColumn<bool>("hidden"); // the action not offered (yet)

        QTest::newRow("list alone") << false << false;
        QTest::newRow("list and a footer") << true << false;
        QTest::newRow("action hidden") << false << true;
    }

    // Scrolled to its end, nothing the page lists lies under the floating button.
    void primaryActionKeepsTheEndClear()
    {
        QFETCH(bool, footer);
        QFETCH(bool, hidden);

        g_items = items(range(1, 40));
        ItemsPage page;
        auto *more = new QLabel(QStringLiteral("Load more"));
        more->setFixedHeight(40);
        more->setVisible(footer);
        page.setFooter(more);
        QuibButton *button
            = page.setPrimaryAction(QStringLiteral("New item"), QStringLiteral("add"), [] {});
        page.resize(400, 500);
        page.show();
        QTRY_VERIFY(page.list());
        // Hidden or shown after the list is there, so the room at the end has to follow the
        // button's visibility.
        button->setVisible(!hidden);
        CardListView *list = page.list();
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
        list->scrollToBottom();
        QTRY_COMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());

        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        const QRect row = list->visualRect(last);
        // The row's rectangle is in viewport coordinates and is mapped to the page, to be compared
        // with the button's position.
        const int rowBottom = list->viewport()->mapTo(&page, row.bottomLeft()).y();
        if (hidden) {
            QCOMPARE(page.primaryActionRoom(), 0);
            QCOMPARE(list->endSpace(), 0);
            // Without the button the last row may come close to the end. The hidden case has no
            // footer, so in a page 500 high the row must end below 460.
            QVERIFY(rowBottom > page.height() - 40 - (footer ? 40 : 0));
            return;
        }
        QVERIFY(button->isVisible());
        const int buttonTop = button->geometry().top();
        QVERIFY2(rowBottom < buttonTop,
            qPrintable(QStringLiteral("%1 >= %2").arg(rowBottom).arg(buttonTop)));
        if (footer) {
            QTRY_VERIFY(more->mapTo(&page, QPoint(0, more->height())).y() < buttonTop);
            // The footer keeps clear for the list too: no second gap between them.
            const int gap = more->mapTo(&page, QPoint(0, 0)).y() - rowBottom;
            // The room for the button belongs under the footer. If the list kept its own room as
            // well, the gap between last row and footer would be about the whole of
            // primaryActionRoom().
            QVERIFY2(gap < page.primaryActionRoom() / 2, qPrintable(QString::number(gap)));
        }
    }

private:
    std::optional<ProviderContainer> m_container;
};

// The class has Q_OBJECT in a .cpp file, so its moc output must be included after the declaration.
ZELQA_TEST(CardListPageTest);
#include "card_list_page_test.moc"
