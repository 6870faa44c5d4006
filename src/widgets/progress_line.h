#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

/// The one thin progress bar: round ends on a light grey track, filled to a percent, in the
/// primary colour and green once done (or one fixed colour). Painted delegates draw the same
/// bar through paint().
class ProgressLine : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 5;

    explicit ProgressLine(qint64 percent, QWidget *parent = nullptr);

    [[nodiscard]] qint64 percent() const { return m_percent; }
    void setPercent(qint64 percent);
    /// One fill colour whatever the percent.
    void setFillColor(const QColor &color);
    void setTrackColor(const QColor &color);
    void setBarHeight(int height);

    /// The filled share: the percent held to 0..100, over 100.
    [[nodiscard]] static double shareOf(qint64 percent);
    /// Green from 100 on (done), the primary colour below.
    [[nodiscard]] static QColor colorFor(qint64 percent);

    /// Paints the track into `bar` and `share` (0..1) of it in `fill`; a filled part is never
    /// shorter than the bar is high, so its round ends stay round.
    static void paint(
        QPainter &painter, const QRect &bar, double share, const QColor &fill, const QColor &track);
    /// The default look for `percent`.
    static void paint(QPainter &painter, const QRect &bar, qint64 percent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_percent;
    QColor m_fill;
    QColor m_track;
};
