#pragma once

// The shared board's geometry, free of any widget: where the board sits in a drawing space,
// how a pointer position becomes board units, and how a stroke is drawn.

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

class QPainter;
struct LiveBoardStroke;
struct LiveParticipant;
struct LiveRoomFeed;

namespace live_board {

/// Both axes of the board run from 0 to this, whatever its size in pixels.
constexpr qint64 kUnits = 10000;
/// A point closer than this (squared, in board units) to the last one kept is left out.
constexpr qint64 kMinSquaredStep = 60;
/// Stroke widths are thousandths of the board's width.
constexpr qreal kWidthScale = 1000;

/// The pen's colours, the eraser (the board's own white) and its widths, in the bar's order.
[[nodiscard]] const std::vector<QString> &penColours();
[[nodiscard]] const QString &eraserColour();
[[nodiscard]] const QString &defaultColour();
[[nodiscard]] const std::vector<int> &penWidths();
constexpr int kDefaultWidth = 8;

/// The board inside a drawing space: the full width, 16:9 when the space is tall enough (else
/// the full height, stretched), centred vertically.
[[nodiscard]] QRectF boardRect(QSizeF space);

/// Adds the board point under `pos` (a position in a drawing space of `area`) to `points`:
/// rounded, held to the board, and left out when too close to the last one. True when added.
bool takePoint(QPointF pos, QSizeF area, std::vector<qint64> &points);

/// A stroke's line in pixels on a board `boardWidth` wide, at least 1.
[[nodiscard]] qreal lineWidth(qint64 width, qreal boardWidth);
/// "#" and six hex digits, opaque; anything else draws in the default colour.
[[nodiscard]] QColor strokeColour(const QString &text);
/// The path through a stroke's points on `board`; empty for fewer than two points. An
/// unpaired last integer is left out.
[[nodiscard]] QPainterPath strokePath(const std::vector<qint64> &points, const QRectF &board);
/// Draws one stroke (round caps and joins) onto `board`.
void paintStroke(QPainter &painter, const LiveBoardStroke &stroke, const QRectF &board);

/// The member in the feed: the first participant marked as them.
[[nodiscard]] const LiveParticipant *me(const LiveRoomFeed &feed);
/// Whether the member may draw now: the board is open, and they manage the room or all may.
[[nodiscard]] bool mayDraw(const LiveRoomFeed &feed);
/// The stroke the member's undo takes back: the last of theirs, a manager's the last of all.
[[nodiscard]] std::optional<qint64> undoTarget(
    const LiveRoomFeed *feed, const std::vector<LiveBoardStroke> &strokes);

} // namespace live_board
