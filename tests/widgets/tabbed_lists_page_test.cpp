/*
 * Checks a tabbed page that makes its tabs on demand, keeps or drops them according to their
 * TabLife, and answers both mouse and keyboard. TwoTabs counts the runs of each tab's factory, so
 * a test can tell a kept page from a remade one. One test goes from the first tab to the second
 * and back twice over; the other steps through the tabs with shortcuts and the tab bar's arrow
 * keys.
 */
#include "support/test_registry.h"
#include "widgets/lists/tabbed_lists_page.h"

#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTest>

namespace tabbed_lists_page_test {

/// Two tabs of plain pages, the second kept or fresh; counts the pages each tab made.
class TwoTabs : public TabbedListsPage
{
public:
    explicit TwoTabs(TabLife second)
        : TabbedListsPage(QStringLiteral("Tabs"), QStringLiteral("two"))
    {
        addTab(QStringLiteral("First"), [this] {
            ++made[0];
            return new QLabel(QStringLiteral("first"));
        });
        addTab(
            QStringLiteral("Second"),
            [this] {
                ++made[1];
                return new QLabel(QStringLiteral("second"));
            },
            second);
        // Shown from inside the constructor: `made` is zeroed before the body runs, so a factory
        // called here already counts correctly.
        showTab(0);
    }

    int made[2] = { 0, 0 };
};

} // namespace tabbed_lists_page_test

// Lets TabLife travel in a QVariant, which the test's data columns need. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(TabbedListsPage::TabLife)

using namespace tabbed_lists_page_test;

class TabbedListsPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabsAreKeptOrMadeAnew_data()
    {
        QTest::addColumn<TabbedListsPage::TabLife>("life");
        QTest::addColumn<int>("madeAfterTwoVisits");
        QTest::addColumn<bool>("firstPageStays");

        QTest::newRow("kept") << TabbedListsPage::TabLife::kept << 1 << true;
        // The factory runs on the click and again on the return, so the count goes 0, 1, 2; a kept
        // page stops at 1.
        QTest::newRow("fresh") << TabbedListsPage::TabLife::fresh << 2 << false;
    }

    void tabsAreKeptOrMadeAnew()
    {
        QFETCH(TabbedListsPage::TabLife, life);
        QFETCH(int, madeAfterTwoVisits);
        QFETCH(bool, firstPageStays);

        TwoTabs page(life);
        page.resize(500, 400);
        page.show();
        QCOMPARE(page.made[1], 0); // a tab is made when it is first shown
        QVERIFY(!page.tabPage(1));

        const QRect second = page.tabs()->tabRect(1);
        QTest::mouseClick(page.tabs(), Qt::LeftButton, {}, second.center());
        QCOMPARE(page.tabs()->currentIndex(), 1);
        // A QPointer turns null when its widget is destroyed, so it can be tested after the page
        // may have gone.
        QPointer<QWidget> firstVisit = page.tabPage(1);
        QVERIFY(firstVisit && firstVisit->isVisible());

        page.showTab(0);
        if (firstPageStays) {
            QCOMPARE(page.tabPage(1), firstVisit.data());
        } else {
            QTRY_VERIFY(!firstVisit); // dropped once left
        }
        // The label changes while the other tab is showing; the later text check proves that
        // showing the tab does not put the old label back.
        page.setTabLabel(1, QStringLiteral("Second 4")); // a count, in place
        page.showTab(1);
        QCOMPARE(page.made[1], madeAfterTwoVisits);
        QCOMPARE(page.made[0], 1); // the kept first tab was never made again
        QCOMPARE(page.tabs()->tabText(1), QStringLiteral("Second 4"));
        QVERIFY(page.tabPage(1)->isVisible());
    }

    void keyboardChangesTabs()
    {
        TwoTabs page(TabbedListsPage::TabLife::kept);
        page.show();
        // The page's shortcuts answer only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::keyClick(&page, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(page.tabs()->currentIndex(), 1);
        QVERIFY(page.tabPage(1)->isVisible());
        QTest::keyClick(&page, Qt::Key_Tab, Qt::ControlModifier); // around to the first
        QCOMPARE(page.tabs()->currentIndex(), 0);
        // Backwards from the first tab wraps round to the last, index 1.
        QTest::keyClick(&page, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(page.tabs()->currentIndex(), 1);

        page.tabs()->setFocus();
        QTest::keyClick(page.tabs(), Qt::Key_Left); // the tab bar's own arrows
        QCOMPARE(page.tabs()->currentIndex(), 0);
        QVERIFY(page.tabPage(0)->isVisible());
    }
};

ZELQA_TEST(TabbedListsPageTest);
#include "tabbed_lists_page_test.moc"
