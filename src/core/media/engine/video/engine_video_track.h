#pragma once

#include "core/media/media_room.h"

#include <QImage>
#include <QObject>

namespace media_engine {

/// Tells the views of a track that it has a new frame.
class VideoFrameSignal : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void frameChanged();
};

/// A video the engine shows: the newest frame of a remote stream, of the camera or of the
/// shared screen.
class EngineVideoTrack final : public MediaVideoTrack
{
public:
    explicit EngineVideoTrack(QString trackId);

    [[nodiscard]] QString trackId() const override { return m_trackId; }
    [[nodiscard]] QImage frame() const { return m_frame; }
    [[nodiscard]] bool hasFrame() const { return !m_frame.isNull(); }
    void setFrame(QImage frame);
    [[nodiscard]] VideoFrameSignal *notifier() { return &m_notifier; }

private:
    QString m_trackId;
    QImage m_frame;
    VideoFrameSignal m_notifier;
};

} // namespace media_engine
