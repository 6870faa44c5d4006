#pragma once

#include "core/media/engine/ffi/ffi_client.h"
#include "core/media/engine/ffi/ffi_handle.h"

#include <QAudioFormat>
#include <QPointer>

#include <memory>

class QAudioSink;
class QIODevice;

namespace media_engine {

/// A subscribed remote audio track played through its own audio output. Without an output
/// device nothing is opened and nothing plays.
class RemoteAudioFeed final : public FfiListener
{
public:
    /// Throws MediaRoomError when the stream cannot be opened.
    RemoteAudioFeed(FfiClient *client, quint64 trackHandle);
    ~RemoteAudioFeed() override;
    RemoteAudioFeed(const RemoteAudioFeed &) = delete;
    RemoteAudioFeed &operator=(const RemoteAudioFeed &) = delete;

    void onFfiEvent(livekit::proto::FfiEvent &event) override;

private:
    QPointer<FfiClient> m_client;
    FfiHandle m_stream;
    QAudioFormat m_format;
    std::unique_ptr<QAudioSink> m_sink;
    QPointer<QIODevice> m_output;
};

} // namespace media_engine
