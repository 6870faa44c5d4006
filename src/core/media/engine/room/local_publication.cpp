#include "core/media/engine/room/local_publication.h"

#include "core/log.h"
#include "core/media/engine/convert/video_buffers.h"
#include "core/media/engine/ffi/ffi_client.h"
#include "core/media/media_room.h"

#include "ffi.pb.h"

#include <algorithm>

namespace media_engine {

namespace proto = livekit::proto;
using namespace std::chrono_literals;

namespace local_publication {

constexpr auto kPublishLimit = 20s;

proto::TrackSource trackSource(LocalSource source)
{
    switch (source) {
    case LocalSource::Camera:
        return proto::SOURCE_CAMERA;
    case LocalSource::ScreenShare:
        return proto::SOURCE_SCREENSHARE;
    case LocalSource::Microphone:
        break;
    }
    return proto::SOURCE_MICROPHONE;
}

} // namespace local_publication

LocalVideoSource::LocalVideoSource(FfiClient *client, QSize resolution, bool screencast)
    : m_client(client)
{
    proto::FfiRequest request;
    auto *source = request.mutable_new_video_source();
    source->set_type(proto::VIDEO_SOURCE_NATIVE);
    source->mutable_resolution()->set_width(quint32(std::max(resolution.width(), 1)));
    source->mutable_resolution()->set_height(quint32(std::max(resolution.height(), 1)));
    source->set_is_screencast(screencast);
    m_source
        = FfiHandle(client, client->request(request).new_video_source().source().handle().id());
}

void LocalVideoSource::push(const FrameView &frame, qint64 timestampUs)
{
    if (!m_client || frame.planes.isEmpty()) {
        return;
    }
    proto::FfiRequest request;
    auto *capture = request.mutable_capture_video_frame();
    capture->set_source_handle(m_source.id());
    describeFrame(frame, capture->mutable_buffer());
    capture->set_timestamp_us(timestampUs);
    capture->set_rotation(proto::VIDEO_ROTATION_0);
    m_client->request(request);
}

LocalAudioSource::LocalAudioSource(FfiClient *client, int sampleRate, int channels)
    : m_client(client)
    , m_sampleRate(sampleRate)
    , m_channels(channels)
{
    proto::FfiRequest request;
    auto *source = request.mutable_new_audio_source();
    source->set_type(proto::AUDIO_SOURCE_NATIVE);
    source->set_sample_rate(quint32(sampleRate));
    source->set_num_channels(quint32(channels));
    auto *options = source->mutable_options();
    options->set_echo_cancellation(true);
    options->set_noise_suppression(true);
    options->set_auto_gain_control(true);
    m_source
        = FfiHandle(client, client->request(request).new_audio_source().source().handle().id());
}

void LocalAudioSource::push(const QByteArray &frame)
{
    if (!m_client) {
        return;
    }
    proto::FfiRequest request;
    auto *capture = request.mutable_capture_audio_frame();
    capture->set_source_handle(m_source.id());
    auto *buffer = capture->mutable_buffer();
    buffer->set_data_ptr(reinterpret_cast<quint64>(frame.constData()));
    buffer->set_num_channels(quint32(m_channels));
    buffer->set_sample_rate(quint32(m_sampleRate));
    buffer->set_samples_per_channel(quint32(frame.size() / 2 / std::max(m_channels, 1)));
    m_client->send(request, frame);
}

QCoro::Task<std::shared_ptr<LocalTrack>> publishLocalTrack(
    FfiClient *client, quint64 participant, quint64 source, PublishSettings settings)
{
    auto local = std::make_shared<LocalTrack>();
    const bool audio = settings.source == LocalSource::Microphone;
    proto::FfiRequest create;
    if (audio) {
        create.mutable_create_audio_track()->set_name("microphone");
        create.mutable_create_audio_track()->set_source_handle(source);
    } else {
        auto *video = create.mutable_create_video_track();
        video->set_name(settings.source == LocalSource::Camera ? "camera" : "screen");
        video->set_source_handle(source);
    }
    const proto::FfiResponse created = client->request(create);
    local->track = FfiHandle(client,
        audio ? created.create_audio_track().track().handle().id()
              : created.create_video_track().track().handle().id());

    proto::FfiRequest publish;
    auto *request = publish.mutable_publish_track();
    request->set_local_participant_handle(participant);
    request->set_track_handle(local->track.id());
    auto *options = request->mutable_options();
    options->set_source(local_publication::trackSource(settings.source));
    if (settings.maxBitrate && settings.maxFramerate) {
        options->mutable_video_encoding()->set_max_bitrate(*settings.maxBitrate);
        options->mutable_video_encoding()->set_max_framerate(*settings.maxFramerate);
    }
    QPointer<FfiClient> owner(client);
    FfiClient::ArrivalHook takePublication = [local, owner](proto::FfiEvent &event) {
        const auto &published = event.publish_track();
        if (published.has_publication()) {
            local->publication = FfiHandle(owner, published.publication().handle().id());
            local->sid = QString::fromStdString(published.publication().info().sid());
        }
        return true;
    };
    // Made before it is awaited: g++ 12 destroys a co_await expression's temporaries twice.
    auto publishing
        = client->call(publish, local_publication::kPublishLimit, std::move(takePublication));
    const proto::FfiEvent answer = co_await std::move(publishing);
    if (!answer.publish_track().has_publication()) {
        const QString why = owner
            ? owner->scrub(QString::fromStdString(answer.publish_track().error()))
            : QString();
        throw MediaRoomError("The track could not be published: " + why.toStdString());
    }
    co_return local;
}

QCoro::Task<> unpublishLocalTrack(FfiClient *client, quint64 participant, QString sid)
{
    proto::FfiRequest request;
    auto *unpublish = request.mutable_unpublish_track();
    unpublish->set_local_participant_handle(participant);
    unpublish->set_track_sid(sid.toStdString());
    unpublish->set_stop_on_unpublish(true);
    try {
        auto unpublishing = client->call(request, local_publication::kPublishLimit);
        const proto::FfiEvent answer = co_await std::move(unpublishing);
        if (answer.unpublish_track().has_error()) {
            zLog() << "media: a track could not be unpublished";
        }
    } catch (const MediaRoomError &error) {
        zLog() << "media: a track could not be unpublished: " << error.what();
    }
}

void muteLocalTrack(FfiClient *client, LocalTrack &track, bool muted)
{
    proto::FfiRequest request;
    request.mutable_local_track_mute()->set_track_handle(track.track.id());
    request.mutable_local_track_mute()->set_mute(muted);
    client->request(request);
    track.muted = muted;
}

} // namespace media_engine
