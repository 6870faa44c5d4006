#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace media_engine {

/// Interleaved 16-bit samples from samples in `format`; a trailing partial sample is left out.
[[nodiscard]] QByteArray toInt16Samples(QByteArrayView bytes, QAudioFormat::SampleFormat format);
/// Interleaved 16-bit samples written in `format`.
[[nodiscard]] QByteArray fromInt16Samples(
    QByteArrayView samples, QAudioFormat::SampleFormat format);

/// Cuts captured audio into the media library's frames: 10 ms of interleaved 16-bit samples
/// at the capture's rate and channel count. What does not fill a frame waits for more.
class AudioFrameCutter
{
public:
    explicit AudioFrameCutter(const QAudioFormat &input);

    [[nodiscard]] int samplesPerChannel() const noexcept { return m_samplesPerChannel; }
    /// The frames that `bytes` (in the capture's format) completes, oldest first.
    [[nodiscard]] QList<QByteArray> push(QByteArrayView bytes);

private:
    QAudioFormat m_input;
    int m_samplesPerChannel;
    QByteArray m_partialSample;
    QByteArray m_samples;
};

} // namespace media_engine
