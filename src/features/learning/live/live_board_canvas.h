#pragma once

#include "features/learning/live/live_board_painter.h"

#include <QWidget>
#include <vector>

/// The drawing area of the board panel: paints the board and, while drawing is allowed,
/// turns a drag into a stroke in board units that it hands on when the drag ends.
class LiveBoardCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit LiveBoardCanvas(QWidget *parent = nullptr);

    void setStrokes(LiveStrokeList strokes);
    void setPen(const QString &colour, int width);
    /// Without it a drag draws nothing.
    void setDrawable(bool drawable);
    /// A closed board says so over its strokes.
    void setClosed(bool closed);
    /// Drops the stroke in progress.
    void discardStroke();

    [[nodiscard]] const std::vector<qint64> &strokeInProgress() const { return m_points; }
    [[nodiscard]] bool isDrawable() const { return m_drawable; }
    [[nodiscard]] bool isClosed() const { return m_closed; }
    /// Paints so far, for checking that nothing changed repaints nothing.
    [[nodiscard]] int paintCount() const { return m_paints; }

Q_SIGNALS:
    /// A drag ended: its points, x, y, x, y, ...
    void strokeFinished(const std::vector<qint64> &points);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    /// Makes the painter for what is held now and repaints when it says so.
    void refresh();
    void addPoint(QPointF pos);

    LiveStrokeList m_strokes;
    QString m_colour;
    int m_width = 0;
    std::vector<qint64> m_points;
    bool m_drawing = false;
    bool m_drawable = false;
    bool m_closed = true;
    int m_paints = 0;
    LiveBoardPainter m_painter;
};
