#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>

namespace media_engine {

/// Grabs a screen or window at a steady rate, scaled down to at most a given size.
class ScreenCapture : public QObject
{
    Q_OBJECT

public:
    ScreenCapture(QString sourceId, int framesPerSecond, QSize maxSize, QObject *parent = nullptr);

    /// The first frame; throws MediaRoomError when the source cannot be grabbed. The frames
    /// that follow come at the set rate.
    [[nodiscard]] QImage start();
    void stop();
    /// The size of the frames.
    [[nodiscard]] QSize frameSize() const { return m_frameSize; }

Q_SIGNALS:
    void frame(const QImage &image);
    /// The source went away (a closed window, a screen unplugged).
    void lost();

private:
    [[nodiscard]] QImage grab() const;
    void tick();

    QString m_sourceId;
    QSize m_maxSize;
    QSize m_frameSize;
    QTimer m_timer;
};

} // namespace media_engine
