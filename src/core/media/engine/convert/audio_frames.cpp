/*
 * Converts between Qt's sample formats and interleaved 16-bit samples, and slices a captured byte
 * stream into 10 ms frames. The two converters walk the bytes one sample at a time through
 * sampleFrom and writeSample. AudioFrameCutter::push keeps two leftovers between calls, raw bytes
 * short of a sample and converted samples short of a frame, so input may arrive in chunks of any
 * size.
 */
#include "core/media/engine/convert/audio_frames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace media_engine {

namespace audio_frames {

// Goes through memcpy because `at` may not be aligned for T, and reading through a cast pointer
// would then be undefined.
template <typename T> T load(const char *at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

template <typename T> void store(char *at, T value)
{
    std::memcpy(at, &value, sizeof(T));
}

qint16 sampleFrom(const char *at, QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        // Unsigned samples have their silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        return qint16((int(quint8(*at)) - 128) * 256);
    case QAudioFormat::Int32:
        // Keeps the upper 16 bits; the lower ones are cut off, not rounded.
        return qint16(load<qint32>(at) >> 16);
    case QAudioFormat::Float:
        // Full scale is 32768 both ways, so 16-bit samples pass through floats unchanged.
        return qint16(std::clamp(std::lround(load<float>(at) * 32768.0f), -32768L, 32767L));
    case QAudioFormat::Int16:
    default:
        return load<qint16>(at);
    }
}

void writeSample(char *at, qint16 sample, QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        *at = char(quint8((sample >> 8) + 128));
        break;
    case QAudioFormat::Int32:
        // Cannot overflow: -32768 * 65536 is exactly the smallest 32-bit value.
        store(at, qint32(sample) * 65536);
        break;
    case QAudioFormat::Float:
        store(at, float(sample) / 32768.0f);
        break;
    case QAudioFormat::Int16:
    default:
        store(at, sample);
        break;
    }
}

int bytesOf(QAudioFormat::SampleFormat format)
{
    QAudioFormat probe;
    probe.setSampleFormat(format);
    return std::max(probe.bytesPerSample(), 1);
}

} // namespace audio_frames

QByteArray toInt16Samples(QByteArrayView bytes, QAudioFormat::SampleFormat format)
{
    const int width = audio_frames::bytesOf(format);
    const qsizetype count = bytes.size() / width;
    QByteArray samples(count * qsizetype(sizeof(qint16)), Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        audio_frames::store(
            samples.data() + i * 2, audio_frames::sampleFrom(bytes.data() + i * width, format));
    }
    return samples;
}

QByteArray fromInt16Samples(QByteArrayView samples, QAudioFormat::SampleFormat format)
{
    const int width = audio_frames::bytesOf(format);
    const qsizetype count = samples.size() / 2;
    QByteArray bytes(count * width, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        audio_frames::writeSample(
            bytes.data() + i * width, audio_frames::load<qint16>(samples.data() + i * 2), format);
    }
    return bytes;
}

AudioFrameCutter::AudioFrameCutter(const QAudioFormat &input)
    : m_input(input)
    , m_samplesPerChannel(std::max(input.sampleRate() / 100, 1))
{ }

QList<QByteArray> AudioFrameCutter::push(QByteArrayView bytes)
{
    const int width = std::max(m_input.bytesPerSample(), 1);
    m_partialSample.append(bytes.data(), bytes.size());
    // With 2-byte samples, 7 bytes on hand give 6 to convert and leave 1 for the next call.
    const qsizetype whole = m_partialSample.size() - m_partialSample.size() % width;
    m_samples.append(
        toInt16Samples(QByteArrayView(m_partialSample).first(whole), m_input.sampleFormat()));
    m_partialSample.remove(0, whole);

    // At 48000 Hz in stereo: 480 samples * 2 channels * 2 bytes = 1920 bytes a frame.
    const qsizetype frameBytes
        = qsizetype(m_samplesPerChannel) * std::max(m_input.channelCount(), 1) * 2;
    QList<QByteArray> frames;
    qsizetype taken = 0;
    while (m_samples.size() - taken >= frameBytes) {
        frames.append(m_samples.mid(taken, frameBytes));
        taken += frameBytes;
    }
    // Removed in one go after the loop, so the remainder moves only once: 5000 bytes with
    // 1920-byte frames give two frames and leave 1160.
    m_samples.remove(0, taken);
    return frames;
}

} // namespace media_engine
