/*
 * Lays out statistic tiles by hand, without a Qt layout, from a list of stats and a geometry. New
 * stats or a new look go through rebuild(), which makes all the tiles afresh; other geometry
 * changes and resizes only move the existing ones through placeTiles(). The static functions work
 * out columns, row height and total height, and both the placing and the height reported to the
 * parent's layout rest on them, so the two agree. m_rowHeight is kept from the last rebuild or
 * geometry change and must be current before tiles are placed.
 */
#include "widgets/stat_grid.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/clamped_label.h"
#include "widgets/text/fitting_label.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

QLabel *tileLabel(
    const QString &text, int pixelSize, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    // A long figure is cut at the tile's edge instead of widening the grid.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    quib::styleText(label, pixelSize, weight, color);
    label->setText(text);
    return label;
}

// Stretches above and below the value share out the spare height, so the label stays at the top
// and the hint, if there is one, at the bottom.
QuibCard *makeLabelFirstTile(const StatTile &card)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QFont small;
    small.setPixelSize(12);
    auto *label = new ClampedLabel(card.label, 2, small, ThemeColors::secondary, content);
    label->setObjectName(QStringLiteral("statLabel"));
    column->addWidget(label);
    column->addStretch(1);
    auto *value = new FittingLabel(card.value, 24, QFont::Bold, ThemeColors::onSurface, content);
    value->setObjectName(QStringLiteral("statValue"));
    column->addWidget(value);
    column->addStretch(1);
    if (card.hint) {
        QFont smaller;
        smaller.setPixelSize(11);
        auto *hint = new ClampedLabel(*card.hint, 2, smaller, ThemeColors::secondary, content);
        hint->setObjectName(QStringLiteral("statHint"));
        column->addWidget(hint);
    }
    auto *tile = new QuibCard(content, 16);
    // Assistive tools get the tile as one phrase, "label: value", with the hint as its
    // description.
    tile->setAccessibleName(card.label + QStringLiteral(": ") + card.value);
    tile->setAccessibleDescription(card.hint.value_or(QString()));
    return tile;
}

/// One tile. With `hintRoom` every tile keeps the hint's line under its label, filled or not,
/// so the values of a grid sit on one line whichever tiles have a hint.
QuibCard *makeTile(const StatTile &card, bool hintRoom)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(tileLabel(card.value, 24, QFont::Bold, ThemeColors::onSurface, content));
    column->addSpacing(4);
    column->addWidget(tileLabel(card.label, 13, QFont::Normal, ThemeColors::secondary, content));
    if (hintRoom) {
        QLabel *hint = tileLabel(
            card.hint.value_or(QString()), 11, QFont::Normal, ThemeColors::hint, content);
        hint->setObjectName(QStringLiteral("statHint"));
        // The height comes from the font and not the text, so an empty hint takes as much room as
        // a filled one.
        hint->setFixedHeight(hint->fontMetrics().height());
        column->addSpacing(2);
        column->addWidget(hint);
    }
    column->addStretch(1);
    auto *tile = new QuibCard(content, 16);
    tile->setAccessibleName(card.label + QStringLiteral(": ") + card.value);
    tile->setAccessibleDescription(card.hint.value_or(QString()));
    return tile;
}

} // namespace

StatGrid::StatGrid(std::vector<StatTile> stats, QWidget *parent)
    : StatGrid(std::move(stats), StatGridGeometry {}, parent)
{ }

StatGrid::StatGrid(std::vector<StatTile> stats, StatGridGeometry geometry, QWidget *parent)
    : QWidget(parent)
    , m_geometry(geometry)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setStats(std::move(stats));
}

void StatGrid::setStats(std::vector<StatTile> stats)
{
    m_stats = std::move(stats);
    rebuild();
}

void StatGrid::setGridGeometry(StatGridGeometry geometry)
{
    // The looks must be compared before m_geometry is overwritten. Only a new look needs new
    // tiles.
    const bool newLook = geometry.look != m_geometry.look;
    m_geometry = geometry;
    if (newLook) {
        rebuild();
        return;
    }
    m_rowHeight = rowHeightFor(m_stats, m_geometry);
    updateGeometry();
    placeTiles();
}

int StatGrid::columnsFor(int width, const StatGridGeometry &geometry)
{
    if (geometry.maxTileWidth) {
        const int most = std::max(1, *geometry.maxTileWidth);
        // Rounds up: a width of 1000 with tiles of at most 300 gives (1000 + 299) / 300 = 4
        // columns. The outer max keeps one column at width 0, as callers divide by the result.
        return std::max(1, (width + most - 1) / most);
    }
    const int most = std::clamp(geometry.maxColumns, 1, kMaxColumns);
    // Rounds down: 1000 / 220 gives 4 columns, 500 gives 2, and 100 gives 0, which is raised to 1.
    // The inner max prevents a division by zero.
    return std::clamp(width / std::max(1, geometry.columnWidth), 1, most);
}

int StatGrid::rowHeightFor(const std::vector<StatTile> &stats, const StatGridGeometry &geometry)
{
    if (geometry.rowHeight) {
        return *geometry.rowHeight;
    }
    const bool anyHint = std::any_of(
        stats.begin(), stats.end(), [](const StatTile &card) { return card.hint.has_value(); });
    return anyHint ? kRowHeightWithHint : kRowHeight;
}

int StatGrid::heightFor(int width, int count, int rowHeight, const StatGridGeometry &geometry)
{
    if (count <= 0) {
        return 0;
    }
    const int columns = columnsFor(width, geometry);
    // Rounds up so that a part-filled last row counts: 5 tiles in 4 columns make 2 rows, 2 * 96 +
    // 12 = 204 px high by default.
    const int rows = (count + columns - 1) / columns;
    return rows * rowHeight + (rows - 1) * geometry.rowGap;
}

bool StatGrid::hasHeightForWidth() const
{
    return true;
}

int StatGrid::heightForWidth(int width) const
{
    return heightFor(width, int(m_stats.size()), m_rowHeight, m_geometry);
}

QSize StatGrid::sizeHint() const
{
    const int columns = std::clamp(m_geometry.maxColumns, 1, kMaxColumns);
    // The preferred width has room for the most columns and their gaps: 4 * 220 + 3 * 12 = 916 by
    // default.
    const int width = columns * m_geometry.columnWidth + (columns - 1) * m_geometry.columnGap;
    return { width, heightForWidth(width) };
}

QSize StatGrid::minimumSizeHint() const
{
    // No minimum lets a layout narrow the grid freely; the columns then become fewer.
    return { 0, 0 };
}

void StatGrid::rebuild()
{
    // The tiles are destroyed at once, so pointers taken from tiles() earlier must not be used
    // after a rebuild.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    // Comes before the loop, which reads the row height to decide whether value-first tiles keep
    // room for a hint.
    m_rowHeight = rowHeightFor(m_stats, m_geometry);
    for (const StatTile &card : m_stats) {
        QuibCard *tile = m_geometry.look == StatTileLook::labelFirst
            ? makeLabelFirstTile(card)
            : makeTile(card, m_rowHeight == kRowHeightWithHint);
        tile->setParent(this);
        m_tiles.append(tile);
        // A child added to a parent that is already visible stays hidden until it is shown.
        tile->show();
    }
    updateGeometry();
    placeTiles();
}

void StatGrid::placeTiles()
{
    if (m_tiles.isEmpty()) {
        return;
    }
    const int columns = columnsFor(width(), m_geometry);
    const int columnGap = m_geometry.columnGap;
    const int rowGap = m_geometry.rowGap;
    // The gaps are taken off before the width is shared: 1000 in 4 columns gives (1000 - 36) / 4 =
    // 241. Tile 5 then lies in row 1, column 1, at x = 253 and, with rows of 96, y = 108.
    const int tileWidth = std::max(0, (width() - (columns - 1) * columnGap) / columns);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_tiles[i]->setGeometry(
            column * (tileWidth + columnGap), row * (m_rowHeight + rowGap), tileWidth, m_rowHeight);
    }
}

void StatGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}
