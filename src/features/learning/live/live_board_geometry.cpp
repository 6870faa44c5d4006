/*
 * Converts between pixels and board units, draws strokes, and decides who may draw and which
 * stroke an undo takes back. boardRect is the common base: takePoint divides by its sides to get
 * units and strokePath multiplies by them to get pixels, so a stroke keeps its place on the board
 * at any widget size. The pen's colours and widths are built once and handed out by reference.
 */
#include "features/learning/live/live_board_geometry.h"

#include "models/member/live_class.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace live_board {

const std::vector<QString> &penColours()
{
    static const std::vector<QString> colours { QStringLiteral("#111827"),
        QStringLiteral("#dc2626"), QStringLiteral("#2563eb"), QStringLiteral("#16a34a"),
        QStringLiteral("#f59e0b") };
    return colours;
}

const QString &eraserColour()
{
    static const QString eraser = QStringLiteral("#ffffff");
    return eraser;
}

const QString &defaultColour()
{
    return penColours().front();
}

const std::vector<int> &penWidths()
{
    static const std::vector<int> widths { 4, 8, 16, 32 };
    return widths;
}

QRectF boardRect(QSizeF space)
{
    // A space of 800 by 600 gives a height of min(600, 450) = 450 with the top at 75; 800 by 300
    // gives 300 with the top at 0.
    const qreal height = std::min(space.height(), 9 * space.width() / 16);
    return { 0, (space.height() - height) / 2, space.width(), height };
}

bool takePoint(QPointF pos, QSizeF area, std::vector<qint64> &points)
{
    const QRectF board = boardRect(area);
    // A board without area would make the conversion below divide by zero.
    if (board.width() <= 0 || board.height() <= 0) {
        return false;
    }
    const auto unit = [](qreal offset, qreal length) {
        // On a board 800 wide, an offset of 200 becomes 2500, while -10 becomes -125 and is held
        // at 0, so a drag past the edge runs along it.
        return std::clamp<qint64>(std::llround(offset / length * kUnits), 0, kUnits);
    };
    const qint64 x = unit(pos.x() - board.left(), board.width());
    const qint64 y = unit(pos.y() - board.top(), board.height());
    if (points.size() >= 2) {
        const qint64 dx = x - points[points.size() - 2];
        const qint64 dy = y - points.back();
        // A step of (5, 5) gives 50 and is left out; (6, 5) gives 61 and is kept. Measuring from
        // the last kept point lets slow movement add up until it counts.
        if (dx * dx + dy * dy < kMinSquaredStep) {
            return false;
        }
    }
    points.push_back(x);
    points.push_back(y);
    return true;
}

qreal lineWidth(qint64 width, qreal boardWidth)
{
    // Width 8 is 6.4 pixels on a board 800 wide; on one 100 wide, 0.8 is raised to 1.
    return std::max<qreal>(1, qreal(width) * boardWidth / kWidthScale);
}

QColor strokeColour(const QString &text)
{
    // QColor would also take colour names and "#" forms of other lengths, some with alpha; the
    // pattern turns these away first.
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return QColor(hex.match(text).hasMatch() ? text : defaultColour());
}

QPainterPath strokePath(const std::vector<qint64> &points, const QRectF &board)
{
    QPainterPath path;
    if (points.size() < 4) {
        return path;
    }
    const auto at = [&](std::size_t i) {
        return QPointF(board.left() + qreal(points[i]) * board.width() / kUnits,
            board.top() + qreal(points[i + 1]) * board.height() / kUnits);
    };
    path.moveTo(at(0));
    for (std::size_t i = 2; i + 1 < points.size(); i += 2) {
        path.lineTo(at(i));
    }
    return path;
}

void paintStroke(QPainter &painter, const LiveBoardStroke &stroke, const QRectF &board)
{
    const QPainterPath path = strokePath(stroke.points, board);
    if (path.isEmpty()) {
        return;
    }
    painter.setPen(QPen(strokeColour(stroke.colour), lineWidth(stroke.width, board.width()),
        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

const LiveParticipant *me(const LiveRoomFeed &feed)
{
    const auto found = std::find_if(feed.participants.begin(), feed.participants.end(),
        [](const LiveParticipant &person) { return person.isMe; });
    // The pointer leads into the feed's own list and is valid only while that list lives
    // unchanged.
    return found == feed.participants.end() ? nullptr : &*found;
}

bool mayDraw(const LiveRoomFeed &feed)
{
    return feed.board.active && (feed.isManager || feed.board.allCanDraw);
}

std::optional<qint64> undoTarget(
    const LiveRoomFeed *feed, const std::vector<LiveBoardStroke> &strokes)
{
    if (!feed) {
        return std::nullopt;
    }
    if (feed->isManager) {
        return strokes.empty() ? std::nullopt : std::optional(strokes.back().id);
    }
    const LiveParticipant *member = me(*feed);
    if (!member) {
        return std::nullopt;
    }
    const auto last = std::find_if(strokes.rbegin(), strokes.rend(),
        [member](const LiveBoardStroke &stroke) { return stroke.userId == member->userId; });
    return last == strokes.rend() ? std::nullopt : std::optional(last->id);
}

} // namespace live_board
