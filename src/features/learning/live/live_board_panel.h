#pragma once

#include "features/learning/live/live_board_painter.h"
#include "features/learning/rooms/live_panel_strip.h"

#include <optional>

class LiveBoardCanvas;
class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;

/// The shared board: the managers' switches above it, the board itself, and the pen bar
/// under it (colours, eraser, undo, width). The pen and the strokes belong to the screen; the
/// stroke being drawn belongs to the panel, kept across feed and board reads and dropped when
/// the panel leaves the view.
class LiveBoardPanel : public LivePanel
{
    Q_OBJECT

public:
    explicit LiveBoardPanel(QWidget *parent = nullptr);

    void setFeed(const LiveRoomFeed &feed) override;
    void setBusy(bool busy) override;
    void discardDraft() override;
    void setStrokes(LiveStrokeList strokes);
    void setPen(const QString &colour, int width);

    [[nodiscard]] LiveBoardCanvas *canvas() const { return m_canvas; }
    [[nodiscard]] bool mayUndo() const;

Q_SIGNALS:
    void colourChosen(const QString &colour);
    void widthChosen(int width);
    void strokeFinished(const std::vector<qint64> &points);
    void undoRequested();
    void openOrCloseRequested(bool active);
    void clearRequested();
    void allDrawRequested(bool allCanDraw);

private:
    class ColourDisc;

    void render();

    std::optional<LiveRoomFeed> m_feed;
    LiveStrokeList m_strokes;
    QString m_colour;
    bool m_busy = false;

    QWidget *m_managerRow;
    QPushButton *m_openClose;
    QPushButton *m_clear;
    QCheckBox *m_allDraw;
    LiveBoardCanvas *m_canvas;
    std::vector<ColourDisc *> m_discs;
    QToolButton *m_eraser;
    QToolButton *m_undo;
    QComboBox *m_width;
};
