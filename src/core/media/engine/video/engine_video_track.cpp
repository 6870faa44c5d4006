/*
 * Stores the new frame before emitting frameChanged(), so a slot that calls frame() gets it.
 */
#include "core/media/engine/video/engine_video_track.h"

namespace media_engine {

EngineVideoTrack::EngineVideoTrack(QString trackId)
    : m_trackId(std::move(trackId))
{ }

void EngineVideoTrack::setFrame(QImage frame)
{
    m_frame = std::move(frame);
    Q_EMIT frameChanged();
}

} // namespace media_engine
