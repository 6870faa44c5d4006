/*
 * Checks which scroll areas can be dragged with the mouse, and that dragging leaves text selection
 * and clicks working. initTestCase() turns the feature on once, before the tests build their
 * widgets. The data-driven test builds one kind of area per row and asks QScroller whether the
 * viewport has a scroller. The others send mouse events to a shown window and look at the scroll
 * bar, the selection or the click count.
 */
#include "support/test_registry.h"
#include "widgets/pages/drag_scrolling.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

using MakeArea = std::function<QAbstractScrollArea *(QWidget *parent)>;

// Two hundred rows are far more than a window 400 pixels high can show, so the list has room to
// scroll.
QListWidget *longList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    for (int row = 0; row < 200; ++row) {
        list->addItem(QStringLiteral("Row %1").arg(row));
    }
    return list;
}

/// A tall page whose column starts with `top`.
QScrollArea *tallPage(QWidget *parent, QWidget *top)
{
    auto *area = new QScrollArea(parent);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->addWidget(top);
    layout->addSpacing(3000);
    // The scroll area takes ownership of the column, and the column's layout makes `top` its
    // child. With the area resizable, the column follows the viewport's width but keeps its
    // minimum height, so the 3000 pixels of spacing still have to be scrolled.
    area->setWidget(column);
    area->setWidgetResizable(true);
    return area;
}

} // namespace

// addColumn() and QFETCH need the function type known to Qt's meta-type system. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(MakeArea)

class DragScrollingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { drag_scrolling::enableEverywhere(); }

    void listsAndPagesButNotTextFields_data()
    {
        QTest::addColumn<MakeArea>("make");
        QTest::addColumn<bool>("scrolls");

        QTest::newRow("list") << MakeArea(longList) << true;
        QTest::newRow("page") << MakeArea([](QWidget *p) { return tallPage(p, new QWidget); })
                              << true;
        QTest::newRow("text edit")
            << MakeArea([](QWidget *p) { return new QTextEdit(p); }) << false;
        QTest::newRow("text browser")
            << MakeArea([](QWidget *p) { return new QTextBrowser(p); }) << false;
        QTest::newRow("plain text edit")
            << MakeArea([](QWidget *p) { return new QPlainTextEdit(p); }) << false;
        // The same list as in the first row apart from the selection mode. In this mode a drag
        // selects a range of rows, so it cannot scroll as well.
        QTest::newRow("list selecting many") << MakeArea([](QWidget *p) {
            QListWidget *list = longList(p);
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            return list;
        }) << false;
        // The header is a scroll area of its own. The table belongs to the window, so returning
        // just the header leaks nothing.
        QTest::newRow("table header")
            << MakeArea([](QWidget *p) { return (new QTableWidget(5, 5, p))->horizontalHeader(); })
            << false;
        QTest::newRow("combo box popup") << MakeArea([](QWidget *p) {
            auto *combo = new QComboBox(p);
            combo->addItems({ QStringLiteral("a"), QStringLiteral("b") });
            return combo->view();
        }) << false;
    }

    // Every area gets it when it is first shown, without a call of its own.
    void listsAndPagesButNotTextFields()
    {
        QFETCH(MakeArea, make);
        QFETCH(bool, scrolls);
        QWidget window;
        QAbstractScrollArea *area = make(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A combo box's popup view is not shown along with the window. This makes sure that it too
        // has been polished before it is asked for a scroller.
        area->ensurePolished();
        QCOMPARE(QScroller::hasScroller(area->viewport()), scrolls);
    }

    void aMouseDragScrollsAList()
    {
        QWidget window;
        window.resize(300, 400);
        QListWidget *list = longList(&window);
        list->resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(list->verticalScrollBar()->value(), 0);

        // The scroller moves the list at its frame rate while the button is held.
        const QPoint from(150, 300);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
        // The pointer goes up from y 300 to y 100 in steps of 10, like a hand moving, not in one
        // jump. Dragging up moves the content up, so the scroll bar's value has to grow from 0.
        for (int moved = 10; moved <= 200; moved += 10) {
            QTest::mouseMove(list->viewport(), from - QPoint(0, moved));
        }
        QTRY_VERIFY(list->verticalScrollBar()->value() > 0);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, from - QPoint(0, 200));
    }

    void aDragOnATextFieldSelectsItsText()
    {
        QWidget window;
        window.resize(300, 400);
        auto *field = new QLineEdit(QStringLiteral("select me please"));
        QScrollArea *page = tallPage(&window, field);
        page->resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Presses just inside the left edge and releases just inside the right one. The page is
        // tall enough to scroll, so its unchanged scroll position shows that the field kept the
        // drag.
        QTest::mousePress(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
        QTest::mouseMove(field, QPoint(field->width() - 2, field->height() / 2), 10);
        QTest::mouseRelease(
            field, Qt::LeftButton, {}, QPoint(field->width() - 2, field->height() / 2), 10);
        QVERIFY(field->hasSelectedText());
        QCOMPARE(page->verticalScrollBar()->value(), 0);
    }

    void aClickOnAPageStillPressesItsButton()
    {
        QWidget window;
        window.resize(300, 400);
        auto *button = new QPushButton(QStringLiteral("Press"));
        tallPage(&window, button)->resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        // Retried, because the click may reach the button after mouseClick() has returned.
        QTRY_COMPARE(clicked.count(), 1);
    }
};

ZELQA_TEST(DragScrollingTest);
#include "drag_scrolling_test.moc"
