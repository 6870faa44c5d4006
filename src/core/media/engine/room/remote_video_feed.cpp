#include "core/media/engine/room/remote_video_feed.h"

#include "core/media/engine/convert/video_buffers.h"
#include "core/media/engine/video/engine_video_track.h"

#include <QTransform>

#include "ffi.pb.h"

namespace media_engine {

namespace proto = livekit::proto;

namespace remote_video_feed {

int degreesOf(proto::VideoRotation rotation)
{
    switch (rotation) {
    case proto::VIDEO_ROTATION_90:
        return 90;
    case proto::VIDEO_ROTATION_180:
        return 180;
    case proto::VIDEO_ROTATION_270:
        return 270;
    default:
        return 0;
    }
}

} // namespace remote_video_feed

RemoteVideoFeed::RemoteVideoFeed(FfiClient *client, quint64 trackHandle, const QString &trackSid,
    std::function<void()> firstFrame)
    : m_client(client)
    , m_track(std::make_shared<EngineVideoTrack>(trackSid))
    , m_firstFrame(std::move(firstFrame))
{
    proto::FfiRequest request;
    auto *stream = request.mutable_new_video_stream();
    stream->set_track_handle(trackHandle);
    stream->set_type(proto::VIDEO_STREAM_NATIVE);
    // The library converts to RGBA on its own threads, so the UI thread only copies.
    stream->set_format(proto::RGBA);
    stream->set_normalize_stride(true);
    const proto::FfiResponse response = client->request(request);
    m_stream = FfiHandle(client, response.new_video_stream().stream().handle().id());
    client->listen(m_stream.id(), this);
}

RemoteVideoFeed::~RemoteVideoFeed()
{
    if (m_client) {
        m_client->unlisten(m_stream.id());
    }
}

std::shared_ptr<EngineVideoTrack> RemoteVideoFeed::shownTrack() const
{
    return m_track->hasFrame() ? m_track : nullptr;
}

void RemoteVideoFeed::onFfiEvent(proto::FfiEvent &event)
{
    const proto::VideoStreamEvent &streamEvent = event.video_stream_event();
    if (!streamEvent.has_frame_received()) {
        return;
    }
    const proto::VideoFrameReceived &received = streamEvent.frame_received();
    const FfiHandle buffer(m_client, received.buffer().handle().id());
    const proto::VideoBufferInfo &info = received.buffer().info();
    if (info.type() != proto::RGBA) {
        return;
    }
    const int stride = int(info.has_stride() ? info.stride() : info.width() * 4);
    QImage image = imageFromRgba(reinterpret_cast<const uchar *>(info.data_ptr()),
        QSize(int(info.width()), int(info.height())), stride);
    if (image.isNull()) {
        return;
    }
    if (const int degrees = remote_video_feed::degreesOf(received.rotation())) {
        image = image.transformed(QTransform().rotate(degrees));
    }
    const bool first = !m_track->hasFrame();
    m_track->setFrame(std::move(image));
    if (first && m_firstFrame) {
        m_firstFrame();
    }
}

} // namespace media_engine
