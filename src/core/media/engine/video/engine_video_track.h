#pragma once

#include "core/media/media_room.h"

namespace media_engine {

/// A video the engine shows: the newest frame of a remote stream, of the camera or of the
/// shared screen.
class EngineVideoTrack final : public MediaVideoTrack
{
    Q_OBJECT

public:
    explicit EngineVideoTrack(QString trackId);

    [[nodiscard]] QString trackId() const override { return m_trackId; }
    [[nodiscard]] QImage frame() const override { return m_frame; }
    [[nodiscard]] bool hasFrame() const { return !m_frame.isNull(); }
    void setFrame(QImage frame);

private:
    QString m_trackId;
    QImage m_frame;
};

} // namespace media_engine
