/*
 * Records from one microphone and emits its samples as frames. The format is settled once, at
 * construction; start() opens the device with it, and from then on each readyRead drives read(),
 * which passes the bytes through the cutter and emits what comes out. Failing to open throws,
 * while a later stop caused by an error emits lost().
 */
#include "core/media/engine/capture/microphone_capture.h"

#include "core/media/media_room.h"

#include <QAudioSource>

#include <algorithm>

namespace media_engine {

namespace microphone_capture {

constexpr int kSampleRate = 48000;

/// 48 kHz mono 16-bit when the device offers it; otherwise what it prefers, converted later.
QAudioFormat captureFormat(const QAudioDevice &device)
{
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format)) {
        return format;
    }
    format = device.preferredFormat();
    // The device's own sample rate and sample type stay; only the channels are limited, so 6
    // become 2.
    format.setChannelCount(std::clamp(format.channelCount(), 1, 2));
    return format;
}

} // namespace microphone_capture

// The format is computed from m_device, not from the moved-from parameter, so m_device must be
// declared before m_format.
MicrophoneCapture::MicrophoneCapture(QAudioDevice device, QObject *parent)
    : QObject(parent)
    , m_device(std::move(device))
    , m_format(microphone_capture::captureFormat(m_device))
{ }

MicrophoneCapture::~MicrophoneCapture()
{
    stop();
}

void MicrophoneCapture::start()
{
    stop();
    if (m_device.isNull() || !m_format.isValid()) {
        throw MediaRoomError("There is no microphone.");
    }
    m_source = std::make_unique<QAudioSource>(m_device, m_format);
    // A new cutter for each start, so no samples left from an earlier run get into this one.
    m_cutter.emplace(m_format);
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError) {
        m_source.reset();
        throw MediaRoomError("The microphone could not be opened.");
    }
    connect(m_input, &QIODevice::readyRead, this, &MicrophoneCapture::read);
    connect(m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError) {
            Q_EMIT lost();
        }
    });
}

void MicrophoneCapture::stop()
{
    if (m_source) {
        // Disconnected first, so stopping on purpose reaches neither read() nor the lost() check.
        m_source->disconnect(this);
        m_source->stop();
        m_source.reset();
    }
    m_input.clear();
}

void MicrophoneCapture::read()
{
    if (!m_input || !m_cutter) {
        return;
    }
    // Samples go out in 16 bits whatever the device gives.
    const QByteArray bytes = m_input->readAll();
    // One read can emit no frame, one or several, depending on what the cutter returns.
    for (const QByteArray &samples : m_cutter->push(bytes)) {
        Q_EMIT frame(samples);
    }
}

} // namespace media_engine
