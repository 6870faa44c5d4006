#pragma once

#include "models/member/live_class.h"

#include <QSizeF>
#include <memory>
#include <vector>

class QPainter;

/// The finished strokes as one board read brought them; every read makes a new list.
using LiveStrokeList = std::shared_ptr<const std::vector<LiveBoardStroke>>;

/// Paints the board: white under the board area, the finished strokes in order, then the
/// stroke in progress on top.
class LiveBoardPainter
{
public:
    LiveBoardPainter() = default;
    /// `inProgress` carries the pen's colour and width and the points drawn so far.
    LiveBoardPainter(LiveStrokeList strokes, LiveBoardStroke inProgress);

    void paint(QPainter &painter, QSizeF size) const;
    /// A new stroke list, or a stroke in progress with another number of points than
    /// `previous` had when it was made.
    [[nodiscard]] bool shouldRepaint(const LiveBoardPainter &previous) const;

private:
    LiveStrokeList m_strokes;
    LiveBoardStroke m_inProgress;
    std::size_t m_inProgressCount = 0;
};
