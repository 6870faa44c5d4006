#pragma once

#include "core/media/engine/ffi/ffi_client.h"
#include "core/media/engine/ffi/ffi_handle.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace media_engine {

class EngineVideoTrack;

/// A subscribed remote video track on screen: the library's stream of it, as RGBA frames that
/// become images.
class RemoteVideoFeed final : public FfiListener
{
public:
    /// Throws MediaRoomError when the stream cannot be opened. `firstFrame` runs once, when the
    /// track first has something to show.
    RemoteVideoFeed(FfiClient *client, quint64 trackHandle, const QString &trackSid,
        std::function<void()> firstFrame);
    ~RemoteVideoFeed() override;
    RemoteVideoFeed(const RemoteVideoFeed &) = delete;
    RemoteVideoFeed &operator=(const RemoteVideoFeed &) = delete;

    /// None until the first frame came.
    [[nodiscard]] std::shared_ptr<EngineVideoTrack> shownTrack() const;

    void onFfiEvent(livekit::proto::FfiEvent &event) override;

private:
    QPointer<FfiClient> m_client;
    FfiHandle m_stream;
    std::shared_ptr<EngineVideoTrack> m_track;
    std::function<void()> m_firstFrame;
};

} // namespace media_engine
