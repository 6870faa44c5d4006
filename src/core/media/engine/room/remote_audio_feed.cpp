#include "core/media/engine/room/remote_audio_feed.h"

#include "core/log.h"
#include "core/media/engine/convert/audio_frames.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

#include "ffi.pb.h"

namespace media_engine {

namespace proto = livekit::proto;

namespace remote_audio_feed {

constexpr int kSampleRate = 48000;
// Played audio lags the speaker by at most this much; later frames are dropped meanwhile.
constexpr int kMaxBacklogMs = 200;

QAudioFormat playbackFormat(const QAudioDevice &device)
{
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(std::clamp(device.maximumChannelCount(), 1, 2));
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        format.setSampleFormat(device.preferredFormat().sampleFormat());
    }
    return format;
}

} // namespace remote_audio_feed

RemoteAudioFeed::RemoteAudioFeed(FfiClient *client, quint64 trackHandle)
    : m_client(client)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    m_format = remote_audio_feed::playbackFormat(device);

    proto::FfiRequest request;
    auto *stream = request.mutable_new_audio_stream();
    stream->set_track_handle(trackHandle);
    stream->set_type(proto::AUDIO_STREAM_NATIVE);
    // The library resamples and remixes to what the output plays.
    stream->set_sample_rate(quint32(m_format.sampleRate()));
    stream->set_num_channels(quint32(m_format.channelCount()));
    const proto::FfiResponse response = client->request(request);
    m_stream = FfiHandle(client, response.new_audio_stream().stream().handle().id());
    client->listen(m_stream.id(), this);

    if (device.isNull()) {
        zLog() << "media: no audio output, a remote speaker stays silent";
        return;
    }
    m_sink = std::make_unique<QAudioSink>(device, m_format);
    m_sink->setBufferSize(m_format.bytesForDuration(remote_audio_feed::kMaxBacklogMs * 1000));
    m_output = m_sink->start();
}

RemoteAudioFeed::~RemoteAudioFeed()
{
    if (m_client) {
        m_client->unlisten(m_stream.id());
    }
    if (m_sink) {
        m_sink->stop();
    }
}

void RemoteAudioFeed::onFfiEvent(proto::FfiEvent &event)
{
    const proto::AudioStreamEvent &streamEvent = event.audio_stream_event();
    if (!streamEvent.has_frame_received()) {
        return;
    }
    const proto::OwnedAudioFrameBuffer &frame = streamEvent.frame_received().frame();
    const FfiHandle buffer(m_client, frame.handle().id());
    if (!m_output || !m_sink) {
        return;
    }
    const proto::AudioFrameBufferInfo &info = frame.info();
    const auto bytes = qsizetype(info.samples_per_channel()) * info.num_channels() * 2;
    const QByteArray played
        = fromInt16Samples(QByteArrayView(reinterpret_cast<const char *>(info.data_ptr()), bytes),
            m_format.sampleFormat());
    // A full buffer means the output fell behind: skip this frame rather than add delay.
    if (m_sink->bytesFree() >= played.size()) {
        m_output->write(played);
    }
}

} // namespace media_engine
