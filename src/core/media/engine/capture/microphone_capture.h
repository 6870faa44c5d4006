#pragma once

#include "core/media/engine/convert/audio_frames.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QAudioSource;
class QIODevice;

namespace media_engine {

/// The microphone, read through Qt Multimedia and cut into the library's 10 ms frames.
class MicrophoneCapture : public QObject
{
    Q_OBJECT

public:
    explicit MicrophoneCapture(QAudioDevice device, QObject *parent = nullptr);
    ~MicrophoneCapture() override;

    /// What the frames hold: 16-bit samples at this rate and channel count.
    [[nodiscard]] QAudioFormat format() const { return m_format; }
    /// Opens the device; throws MediaRoomError when it cannot (none, busy, access refused).
    void start();
    void stop();

Q_SIGNALS:
    void frame(const QByteArray &samples);
    /// The device stopped on its own (unplugged, access withdrawn).
    void lost();

private:
    void read();

    QAudioDevice m_device;
    QAudioFormat m_format;
    std::unique_ptr<QAudioSource> m_source;
    QPointer<QIODevice> m_input;
    std::optional<AudioFrameCutter> m_cutter;
};

} // namespace media_engine
