#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QuibCard;

/// What one tile shows: a statistic's label and value, and a hint under them when there is one.
struct StatTile
{
    QString label;
    QString value;
    std::optional<QString> hint;

    friend bool operator==(const StatTile &, const StatTile &) = default;
};

/// How a tile reads: the value above its label (a dashboard's look), or the label above the
/// value (shrunk to fit its one line) with the hint under them, spread over the tile.
enum class StatTileLook { valueFirst, labelFirst };

/// Where a StatGrid puts its tiles: as many columns as `columnWidth` fits into the width
/// (the fraction dropped), held to 1..`maxColumns` (itself held to 1..4); rows `rowHeight`
/// high; the gaps between columns and between rows.
struct StatGridGeometry
{
    int columnWidth = 220;
    int maxColumns = 4;
    /// Absent: 96, or 112 when any tile has a hint.
    std::optional<int> rowHeight;
    int columnGap = 12;
    int rowGap = 12;
    /// When given, as many columns as it takes for no tile to be wider than this (the width
    /// over it, rounded up), whatever `columnWidth` and `maxColumns` say.
    std::optional<int> maxTileWidth;
    StatTileLook look = StatTileLook::valueFirst;
};

/// A grid of statistic tiles that takes the height of its rows (it sits in a scrolling page
/// and does not scroll by itself). By default up to four columns of at least 220 px, every row
/// as high as the tallest kind of tile; another geometry can be given. An empty list shows
/// nothing.
class StatGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxColumns = 4;
    static constexpr int kRowHeight = 96;
    static constexpr int kRowHeightWithHint = 112;

    explicit StatGrid(std::vector<StatTile> stats, QWidget *parent = nullptr);
    StatGrid(std::vector<StatTile> stats, StatGridGeometry geometry, QWidget *parent = nullptr);
    /// The tiles of records that carry a tile's three fields by the same names.
    template <typename Record>
    [[nodiscard]] static std::vector<StatTile> tilesOf(const std::vector<Record> &records)
    {
        std::vector<StatTile> tiles;
        tiles.reserve(records.size());
        for (const Record &record : records) {
            tiles.push_back({ record.label, record.value, record.hint });
        }
        return tiles;
    }

    void setStats(std::vector<StatTile> stats);
    void setGridGeometry(StatGridGeometry geometry);
    [[nodiscard]] const StatGridGeometry &gridGeometry() const { return m_geometry; }
    [[nodiscard]] const std::vector<StatTile> &stats() const { return m_stats; }
    /// The tiles in list order.
    [[nodiscard]] const QList<QuibCard *> &tiles() const { return m_tiles; }

    /// Columns at `width`: width / column width with the fraction dropped, within 1..the most.
    [[nodiscard]] static int columnsFor(int width, const StatGridGeometry &geometry = {});
    /// The geometry's row height, else 112 when any card has a hint and 96 otherwise.
    [[nodiscard]] static int rowHeightFor(
        const std::vector<StatTile> &stats, const StatGridGeometry &geometry = {});
    /// The grid's height at `width` for `count` tiles of `rowHeight`.
    [[nodiscard]] static int heightFor(
        int width, int count, int rowHeight, const StatGridGeometry &geometry = {});

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeTiles();

    std::vector<StatTile> m_stats;
    StatGridGeometry m_geometry;
    QList<QuibCard *> m_tiles;
    int m_rowHeight = kRowHeight;
};
