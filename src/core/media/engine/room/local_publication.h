#pragma once

#include "core/media/engine/ffi/ffi_handle.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace media_engine {

class FfiClient;
struct FrameView;

/// A video the user sends: the library's source, fed frame by frame.
class LocalVideoSource
{
public:
    /// Throws MediaRoomError.
    LocalVideoSource(FfiClient *client, QSize resolution, bool screencast);
    [[nodiscard]] quint64 handle() const { return m_source.id(); }
    /// Hands one frame over; the library has copied it when this returns. Throws
    /// MediaRoomError when it refuses the frame.
    void push(const FrameView &frame, qint64 timestampUs);

private:
    QPointer<FfiClient> m_client;
    FfiHandle m_source;
};

/// Sound the user sends: the library's source, fed 10 ms at a time.
class LocalAudioSource
{
public:
    /// Throws MediaRoomError.
    LocalAudioSource(FfiClient *client, int sampleRate, int channels);
    [[nodiscard]] quint64 handle() const { return m_source.id(); }
    /// One frame of interleaved 16-bit samples, kept until the library has taken it.
    void push(const QByteArray &frame);

private:
    QPointer<FfiClient> m_client;
    FfiHandle m_source;
    int m_sampleRate;
    int m_channels;
};

enum class LocalSource { Microphone, Camera, ScreenShare };

struct PublishSettings
{
    LocalSource source = LocalSource::Microphone;
    std::optional<quint64> maxBitrate;
    std::optional<double> maxFramerate;
};

/// A track of the user's, published in the room.
struct LocalTrack
{
    FfiHandle track;
    FfiHandle publication;
    /// The publication's id in the room.
    QString sid;
    bool muted = false;
};

/// Makes a track of `source` and publishes it for the participant. Throws MediaRoomError and
/// then leaves nothing behind.
QCoro::Task<std::shared_ptr<LocalTrack>> publishLocalTrack(
    FfiClient *client, quint64 participant, quint64 source, PublishSettings settings);
/// Takes a published track out of the room; a failure is only logged.
QCoro::Task<> unpublishLocalTrack(FfiClient *client, quint64 participant, QString sid);
/// Throws MediaRoomError.
void muteLocalTrack(FfiClient *client, LocalTrack &track, bool muted);

} // namespace media_engine
