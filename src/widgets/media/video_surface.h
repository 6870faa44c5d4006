#pragma once

#include <QPointer>
#include <QWidget>

class QTimer;
class Spinner;
class VideoPlayer;

/// Shows a player's video at its aspect ratio on black, with a large play mark while it does
/// not play and a spinner while it waits for data; a click (or Space) asks to play or pause.
///
/// The moving picture is a native window that nothing can be drawn over, so it is shown only
/// while the video plays; otherwise the surface paints the last frame under its marks.
class VideoSurface : public QWidget
{
    Q_OBJECT

public:
    enum class PlayMark { disc, circle };
    enum class Sizing {
        /// As high as the width asks for (inside a scrolling page).
        followWidth,
        /// Fills what it is given and fits the video inside (a full-window player).
        fill,
    };

    VideoSurface(VideoPlayer &player, PlayMark mark, Sizing sizing, QWidget *parent = nullptr);
    ~VideoSurface() override;

    /// Waiting this long for data before the spinner shows keeps short stalls quiet.
    void setSpinnerDelay(int ms);

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

    /// The rectangle the video takes inside the surface.
    [[nodiscard]] QRect videoRect() const;
    [[nodiscard]] bool showsPlayMark() const;
    [[nodiscard]] bool showsSpinner() const;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void place();

    QPointer<VideoPlayer> m_player;
    QPointer<QWidget> m_view;
    PlayMark m_mark;
    Sizing m_sizing;
    double m_aspect = 16.0 / 9.0;
    bool m_waiting = false;
    Spinner *m_spinner;
    QTimer *m_spinnerDelay;
};
