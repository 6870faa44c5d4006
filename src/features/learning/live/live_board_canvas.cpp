/*
 * Turns left-button drags into strokes in board units and paints the board through a painter that
 * is replaced whenever strokes or points change. Pointer positions pass through takePoint into the
 * point list; refresh then builds the next painter and asks it, against the current one, whether a
 * repaint is due. Releasing the button empties the list and hands the points on by signal, so the
 * line shows again only once setStrokes brings a list that holds it.
 */
#include "features/learning/live/live_board_canvas.h"

#include "features/learning/live/live_board_geometry.h"
#include "theme/theme_colors.h"

#include <QMouseEvent>
#include <QPainter>

LiveBoardCanvas::LiveBoardCanvas(QWidget *parent)
    : QWidget(parent)
    , m_colour(live_board::defaultColour())
    , m_width(live_board::kDefaultWidth)
{
    setObjectName(QStringLiteral("liveBoardCanvas"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(60);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget, including the bands above and below the board.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LiveBoardCanvas::setStrokes(LiveStrokeList strokes)
{
    m_strokes = std::move(strokes);
    refresh();
}

// Nothing is refreshed here: a stroke in progress takes on the new pen as a whole at the next
// refresh, for instance with its next kept point.
void LiveBoardCanvas::setPen(const QString &colour, int width)
{
    m_colour = colour;
    m_width = width;
}

void LiveBoardCanvas::setDrawable(bool drawable)
{
    m_drawable = drawable;
    setCursor(drawable ? Qt::CrossCursor : Qt::ArrowCursor);
}

void LiveBoardCanvas::setClosed(bool closed)
{
    if (closed != m_closed) {
        m_closed = closed;
        update();
    }
}

void LiveBoardCanvas::discardStroke()
{
    m_drawing = false;
    m_points.clear();
    refresh();
}

void LiveBoardCanvas::refresh()
{
    LiveBoardStroke inProgress;
    inProgress.colour = m_colour;
    inProgress.width = m_width;
    inProgress.points = m_points;
    LiveBoardPainter next(m_strokes, std::move(inProgress));
    // The comparison has to come before the move, which overwrites the painter it compares with.
    const bool repaint = next.shouldRepaint(m_painter);
    m_painter = std::move(next);
    if (repaint) {
        update();
    }
}

void LiveBoardCanvas::addPoint(QPointF pos)
{
    if (live_board::takePoint(pos, size(), m_points)) {
        refresh();
    }
}

void LiveBoardCanvas::paintEvent(QPaintEvent *)
{
    ++m_paints;
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColors::liveBackground);
    m_painter.paint(painter, size());
    if (m_closed) {
        const QRectF board = live_board::boardRect(size());
        painter.fillRect(board, ThemeColors::withOpacity(ThemeColors::onLive, 0.6));
        QFont font = painter.font();
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(ThemeColors::secondary);
        painter.drawText(board, Qt::AlignCenter, QStringLiteral("Board is closed"));
    }
}

void LiveBoardCanvas::mousePressEvent(QMouseEvent *event)
{
    if (!m_drawable || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_drawing = true;
    m_points.clear();
    // The press supplies the first point, so a click without movement ends as a single x, y pair.
    addPoint(event->position());
}

void LiveBoardCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drawing) {
        addPoint(event->position());
    }
}

void LiveBoardCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_drawing || event->button() != Qt::LeftButton) {
        return;
    }
    m_drawing = false;
    // Emptying the list first makes the refresh drop the line, and receivers of the signal already
    // find no stroke in progress.
    const std::vector<qint64> points = std::exchange(m_points, {});
    refresh();
    Q_EMIT strokeFinished(points);
}
