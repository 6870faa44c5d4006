#pragma once

#include <QWidget>

/// A player's position over its buffered range, in white for a dark page. Dragging moves the
/// thumb and seeks when released; a click seeks to where it lands; the arrow keys seek five
/// seconds. While dragged it ignores the player's own position.
class SeekBar : public QWidget
{
    Q_OBJECT

public:
    explicit SeekBar(QWidget *parent = nullptr);

    void setDuration(qint64 ms);
    void setPosition(qint64 ms);
    /// The share of the media already loaded, 0 to 1.
    void setBuffered(double fraction);

    /// What the bar shows: the player's position, or the thumb while dragged.
    [[nodiscard]] qint64 position() const { return m_position; }
    [[nodiscard]] qint64 duration() const { return m_duration; }
    [[nodiscard]] bool isScrubbing() const { return m_dragging; }

Q_SIGNALS:
    void seekRequested(qint64 ms);
    /// The thumb moved under the pointer (not yet a seek).
    void scrubbed(qint64 ms);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] qint64 positionAt(qreal x) const;
    void showThumbAt(qint64 ms);

    qint64 m_duration = 0;
    qint64 m_position = 0;
    double m_buffered = 0;
    bool m_dragging = false;
};
