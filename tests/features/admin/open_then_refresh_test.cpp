/*
 * Checks when the closing of a page makes providers load again. The fake providers count their
 * loads in listLoads and itemLoads, which the tests share, so a test resets the counters it uses
 * before it listens. The subscriptions are held until the test ends, which keeps the providers in
 * use while the page opens and closes. A count of 1 is the first load, and 2 means the page's
 * closing invalidated the provider.
 */
#include "features/admin/open_then_refresh.h"
#include "support/shown_navigator.h"
#include "support/test_registry.h"

#include <QTest>

namespace open_then_refresh_test {

int listLoads = 0;
// Loads by item id. It must be long enough for every id listened to before the provider runs, as
// the provider indexes it directly.
QList<int> itemLoads;

const FutureProvider<int> listProvider([](Ref) -> QCoro::Task<int> { co_return ++listLoads; });
// Each id is a member of its own, with a load and a count of its own.
const FutureFamily<int, int> itemProvider([](Ref, int id) -> QCoro::Task<int> {
    ++itemLoads[id];
    co_return id;
});

} // namespace open_then_refresh_test

using namespace open_then_refresh_test;

class OpenThenRefreshTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closingThePageInvalidates_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("popped") << "pop";
        QTest::newRow("replaced by another page") << "replace";
        QTest::newRow("all pages closed") << "popToFirst";
    }
    void closingThePageInvalidates()
    {
        QFETCH(QString, end);
        ProviderContainer container;
        ShownNavigator shown;
        Navigator &navigator = shown.navigator;
        listLoads = 0;
        itemLoads = { 0, 0, 0 };
        const ProviderSubscription list = container.listen(listProvider, [] {});
        const ProviderSubscription one = container.listen(itemProvider(1), [] {});
        const ProviderSubscription two = container.listen(itemProvider(2), [] {});
        QTRY_COMPARE(listLoads, 1);
        // Index 0 stays 0 because nobody listens to that id.
        QTRY_COMPARE(itemLoads, (QList<int> { 0, 1, 1 }));

        auto *opener = new QWidget;
        openThenRefresh(new QWidget, listProvider, itemProvider);
        delete opener; // what opened the page may be gone by the time it closes
        QTRY_COMPARE(navigator.depth(), 2);
        QCOMPARE(listLoads, 1); // nothing while the page is open

        if (end == QLatin1String("pop")) {
            navigator.pop();
        } else if (end == QLatin1String("replace")) {
            navigator.replace(new QWidget);
        } else {
            navigator.popToFirst();
        }
        QTRY_COMPARE(listLoads, 2);
        QTRY_COMPARE(itemLoads, (QList<int> { 0, 2, 2 })); // every member of the family
    }

    void oneMemberOfAFamily()
    {
        ProviderContainer container;
        ShownNavigator shown;
        itemLoads = { 0, 0, 0 };
        const ProviderSubscription one = container.listen(itemProvider(1), [] {});
        const ProviderSubscription two = container.listen(itemProvider(2), [] {});
        QTRY_COMPARE(itemLoads, (QList<int> { 0, 1, 1 }));
        // Names one member, not the family, so id 1 must keep its first load.
        openThenRefresh(new QWidget, itemProvider(2));
        QTRY_COMPARE(shown.navigator.depth(), 2);
        shown.navigator.pop();
        QTRY_COMPARE(itemLoads, (QList<int> { 0, 1, 2 }));
        QCOMPARE(itemLoads[1], 1);
    }

    // `loads` is the total after closing: 2 with a reload, 1 without.
    void onlyAPageThatSaysTrueInvalidates_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("loads");
        QTest::newRow("true") << QVariant(true) << 2;
        QTest::newRow("false") << QVariant(false) << 1;
        QTest::newRow("back, no result") << QVariant() << 1;
        // QVariant(1).toBool() would be true, so this row demands a check of the type and not a
        // conversion.
        QTest::newRow("a number is no true") << QVariant(1) << 1;
    }
    void onlyAPageThatSaysTrueInvalidates()
    {
        QFETCH(QVariant, result);
        QFETCH(int, loads);
        ProviderContainer container;
        ShownNavigator shown;
        listLoads = 0;
        const ProviderSubscription list = container.listen(listProvider, [] {});
        QTRY_COMPARE(listLoads, 1);
        openThenRefreshOnTrue(new QWidget, { listProvider });
        QTRY_COMPARE(shown.navigator.depth(), 2);
        shown.navigator.pop(result);
        // The page has to be gone before the count means anything, since the rows that expect 1
        // already hold while it is open.
        QTRY_COMPARE(shown.navigator.depth(), 1);
        // A load would start at once on invalidation; a second look finds none more.
        QTest::qWait(0);
        QTRY_COMPARE(listLoads, loads);
    }
};

ZELQA_TEST(OpenThenRefreshTest);
#include "open_then_refresh_test.moc"
