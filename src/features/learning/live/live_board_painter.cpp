/*
 * Draws one snapshot of the board, made of a shared stroke list and the stroke in progress, and
 * tells by comparison with an older snapshot whether a repaint is needed.
 */
#include "features/learning/live/live_board_painter.h"

#include "features/learning/live/live_board_geometry.h"

#include <QPainter>

// The count is read from the member, which is declared before it and so already filled; the
// argument has been moved from by then.
LiveBoardPainter::LiveBoardPainter(LiveStrokeList strokes, LiveBoardStroke inProgress)
    : m_strokes(std::move(strokes))
    , m_inProgress(std::move(inProgress))
    , m_inProgressCount(m_inProgress.points.size())
{ }

void LiveBoardPainter::paint(QPainter &painter, QSizeF size) const
{
    const QRectF board = live_board::boardRect(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(board, Qt::white);
    // Clipping keeps thick lines along the edge from spilling outside the board.
    painter.setClipRect(board);
    if (m_strokes) {
        for (const LiveBoardStroke &stroke : *m_strokes) {
            live_board::paintStroke(painter, stroke, board);
        }
    }
    live_board::paintStroke(painter, m_inProgress, board);
    painter.restore();
}

bool LiveBoardPainter::shouldRepaint(const LiveBoardPainter &previous) const
{
    // The lists are compared by pointer, so a new list with equal strokes still repaints.
    return m_strokes != previous.m_strokes || m_inProgressCount != previous.m_inProgressCount;
}
