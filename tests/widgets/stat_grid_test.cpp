/*
 * Checks how StatGrid turns a width into columns and rows of tiles: first the static arithmetic,
 * then the height it asks for and the positions inside a shown page. The width decides the
 * columns, the number of tiles then gives the rows, and a hint raises the row height unless the
 * geometry sets one. The last tests look inside the tiles, at how values line up and how a long
 * one shrinks. Exact pixels are compared, so a change to the default gap, row height or column
 * width shows up here.
 */
#include "support/test_registry.h"
#include "widgets/quib/quib_card.h"
#include "widgets/stat_grid.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// withHint is the index of the one tile that gets a hint; the default of -1 matches none.
std::vector<StatTile> cards(int count, int withHint = -1)
{
    std::vector<StatTile> list;
    for (int i = 0; i < count; ++i) {
        StatTile card;
        card.label = QStringLiteral("Label %1").arg(i);
        card.value = QString::number(i);
        if (i == withHint) {
            card.hint = QStringLiteral("hint");
        }
        list.push_back(card);
    }
    return list;
}

} // namespace

class StatGridTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");

        // As many columns of 220 as the width holds, kept between 1 and 4: 659 gives 2, 660 gives
        // 3, 2000 would give 9 and is cut to 4, and 0 still gives 1. Gaps are not counted, as 3 *
        // 220 = 660 already makes three.
        QTest::newRow("219") << 219 << 1;
        QTest::newRow("220") << 220 << 1;
        QTest::newRow("659") << 659 << 2;
        QTest::newRow("660") << 660 << 3;
        QTest::newRow("880") << 880 << 4;
        QTest::newRow("2000") << 2000 << 4;
        QTest::newRow("0") << 0 << 1;
    }

    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(StatGrid::columnsFor(width), columns);
    }

    void columnsOfAGivenGeometry_data()
    {
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("maxColumns");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");

        QTest::newRow("200 wide: 150") << 200 << 4 << 150 << 1;
        QTest::newRow("200 wide: 450") << 200 << 4 << 450 << 2;
        QTest::newRow("200 wide: 800") << 200 << 4 << 800 << 4;
        QTest::newRow("200 wide: 2000") << 200 << 4 << 2000 << 4;
        QTest::newRow("at most two") << 200 << 2 << 2000 << 2;
        QTest::newRow("at most one") << 100 << 1 << 900 << 1;
        // The limit asked for is itself kept between 1 and 4, so 9 acts as 4 and 0 as 1.
        QTest::newRow("more than four asked: four") << 100 << 9 << 2000 << 4;
        QTest::newRow("none asked: one") << 100 << 0 << 900 << 1;
    }

    void columnsOfAGivenGeometry()
    {
        QFETCH(int, columnWidth);
        QFETCH(int, maxColumns);
        QFETCH(int, width);
        QFETCH(int, columns);
        const StatGridGeometry geometry { .columnWidth = columnWidth, .maxColumns = maxColumns };
        QCOMPARE(StatGrid::columnsFor(width, geometry), columns);
    }

    void aGivenGeometryPlacesTilesWithItsRowsAndGaps()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        // A hint would raise the default rows; a given height holds.
        auto *grid = new StatGrid(
            cards(5, 1), { .columnWidth = 200, .rowHeight = 104, .columnGap = 10, .rowGap = 10 });
        layout->addWidget(grid);
        // The stretch takes up the spare height, so the grid gets the height it asks for instead
        // of filling the page.
        layout->addStretch(1);
        page.resize(450, 600); // two columns
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        // Five tiles in two columns need three rows: 3 * 104 + 2 * 10 = 332.
        QCOMPARE(grid->height(), 3 * 104 + 2 * 10);
        const int tileWidth = (450 - 10) / 2;
        // Tiles are (450 - 10) / 2 = 220 wide. Index 3 is the second tile of the second row, at x
        // = 230 and y = 104 + 10 = 114; index 4 opens the third row at y = 228.
        QCOMPARE(grid->tiles()[3]->geometry(), QRect(tileWidth + 10, 114, tileWidth, 104));
        QCOMPARE(grid->tiles()[4]->geometry().topLeft(), QPoint(0, 228));
    }

    void rowHeightAndGridHeight_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("hintAt");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");

        // At 700 wide three columns fit, so 5 tiles make two rows: 96 + 12 + 96 = 204, or 236 once
        // a hint raises both rows to 112. At 200 wide a single column of 3 tiles gives 288 + 24 =
        // 312.
        QTest::newRow("empty shows nothing") << 0 << -1 << 700 << 0;
        QTest::newRow("one row") << 3 << -1 << 700 << 96;
        QTest::newRow("two rows") << 5 << -1 << 700 << 96 + 12 + 96;
        QTest::newRow("one hint raises every row") << 5 << 4 << 700 << 112 + 12 + 112;
        QTest::newRow("narrow: one column") << 3 << -1 << 200 << 3 * 96 + 2 * 12;
    }

    void rowHeightAndGridHeight()
    {
        QFETCH(int, count);
        QFETCH(int, hintAt);
        QFETCH(int, width);
        QFETCH(int, height);

        const StatGrid grid(cards(count, hintAt));
        QCOMPARE(grid.heightForWidth(width), height);
        // The row height depends on the hints alone, so an empty list still gives 96 although its
        // grid is 0 high.
        QCOMPARE(StatGrid::rowHeightFor(cards(count, hintAt)), hintAt >= 0 ? 112 : 96);
    }

    void tilesFillRowsFromTheLeftInsideALayout()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *grid = new StatGrid(cards(5, 1));
        layout->addWidget(grid);
        layout->addStretch(1);
        page.resize(700, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QCOMPARE(grid->height(), 112 + 12 + 112);
        const QList<QuibCard *> &tiles = grid->tiles();
        QCOMPARE(tiles.size(), 5);
        // Integer division: 676 / 3 gives 225, so index 2 starts at 2 * 237 = 474.
        const int tileWidth = (700 - 2 * 12) / 3;
        QCOMPARE(tiles[2]->geometry(), QRect(2 * (tileWidth + 12), 0, tileWidth, 112));
        QCOMPARE(tiles[3]->geometry(), QRect(0, 124, tileWidth, 112));

        page.resize(1000, 600); // four columns
        // With a fourth column index 3 moves up into the first row. The layout may follow the
        // resize a little later, hence the retry.
        QTRY_COMPARE(tiles[3]->y(), 0);
        QCOMPARE(tiles[4]->geometry().topLeft(), QPoint(0, 124));
    }

    void valuesShareOneLineWhetherOrNotATileHasAHint()
    {
        // Four tiles at 1000 wide share one row, so their values must sit at the same height even
        // though one tile carries an extra line.
        StatGrid grid(cards(4, 1));
        grid.resize(1000, grid.heightForWidth(1000));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QList<int> valueLines;
        for (QuibCard *tile : grid.tiles()) {
            auto *value = tile->findChild<QLabel *>(); // the first label is the value
            QVERIFY(value);
            valueLines << value->mapTo(&grid, QPoint(0, 0)).y();
        }
        // Comparing with a list of four copies of the first position also checks that there are
        // four tiles.
        QCOMPARE(valueLines, QList<int>(4, valueLines.first()));
        QCOMPARE(grid.tiles().at(1)->findChild<QLabel *>(QStringLiteral("statHint"))->text(),
            QStringLiteral("hint"));
        QCOMPARE(grid.tiles().at(1)->accessibleName(), QStringLiteral("Label 1: 1"));
    }

    void labelFirstTilesShrinkALongValueToItsLine()
    {
        std::vector<StatTile> list = cards(2);
        list[1].value = QStringLiteral("≈ TSh 123,456,789,012");
        // At 300 wide there is one column, and a tile may be at most 280 wide, too narrow for the
        // long value at full size.
        StatGridGeometry geometry;
        geometry.maxTileWidth = 280;
        geometry.rowHeight = 120;
        geometry.look = StatTileLook::labelFirst;
        StatGrid grid(list, geometry);
        grid.resize(300, grid.heightForWidth(300));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QuibCard *tile = grid.tiles().at(1);
        QWidget *label = tile->findChild<QWidget *>(QStringLiteral("statLabel"));
        auto *value = tile->findChild<QLabel *>(QStringLiteral("statValue"));
        QVERIFY(label && value);
        // Label first puts the label above the value; both positions are mapped to the tile
        // because the two may sit in different parents.
        QVERIFY(label->mapTo(tile, QPoint()).y() < value->mapTo(tile, QPoint()).y());
        QTRY_VERIFY(value->fontMetrics().horizontalAdvance(value->text()) <= value->width());
        // The long value ends up below 24 pixels while the short one keeps the full 24, so the
        // size is chosen tile by tile.
        QVERIFY(value->font().pixelSize() < 24);
        auto *shortValue = grid.tiles().at(0)->findChild<QLabel *>(QStringLiteral("statValue"));
        QCOMPARE(shortValue->font().pixelSize(), 24);
    }
};

ZELQA_TEST(StatGridTest);
#include "stat_grid_test.moc"
