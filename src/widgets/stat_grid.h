#pragma once

#include "models/stat_card.h"

#include <QList>
#include <QWidget>
#include <vector>

class QuibCard;

/// A grid of statistic tiles that takes the height of its rows (it sits in a scrolling page
/// and does not scroll by itself). Up to four columns of at least 220 px; every row as high as
/// the tallest kind of tile. An empty list shows nothing.
class StatGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinColumnWidth = 220;
    static constexpr int kMaxColumns = 4;
    static constexpr int kGap = 12;
    static constexpr int kRowHeight = 96;
    static constexpr int kRowHeightWithHint = 112;

    explicit StatGrid(std::vector<StatCard> stats, QWidget *parent = nullptr);

    void setStats(std::vector<StatCard> stats);
    [[nodiscard]] const std::vector<StatCard> &stats() const { return m_stats; }
    /// The tiles in list order.
    [[nodiscard]] const QList<QuibCard *> &tiles() const { return m_tiles; }

    /// Columns at `width`: width / 220 with the fraction dropped, within 1..4.
    [[nodiscard]] static int columnsFor(int width);
    /// 112 when any card has a hint, else 96.
    [[nodiscard]] static int rowHeightFor(const std::vector<StatCard> &stats);
    /// The grid's height at `width` for `count` tiles of `rowHeight`.
    [[nodiscard]] static int heightFor(int width, int count, int rowHeight);

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeTiles();

    std::vector<StatCard> m_stats;
    QList<QuibCard *> m_tiles;
    int m_rowHeight = kRowHeight;
};
