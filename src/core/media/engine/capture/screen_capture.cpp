/*
 * A timer polls the source: start() takes one picture synchronously, so a source that cannot be
 * read fails before the timer runs, and later ticks emit the rest. Both go through grab(), which
 * shrinks the picture to the size limit, and the recorded frame size follows the latest picture. A
 * failed tick stops the timer and then emits lost().
 */
#include "core/media/engine/capture/screen_capture.h"

#include "core/media/engine/capture/capture_sources.h"
#include "core/media/engine/convert/video_buffers.h"
#include "core/media/media_room.h"

#include <algorithm>

namespace media_engine {

ScreenCapture::ScreenCapture(QString sourceId, int framesPerSecond, QSize maxSize, QObject *parent)
    : QObject(parent)
    , m_sourceId(std::move(sourceId))
    , m_maxSize(maxSize)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    // Whole milliseconds: 30 a second gives 33 ms. Zero or less counts as 1, which avoids dividing
    // by zero.
    m_timer.setInterval(1000 / std::max(framesPerSecond, 1));
    connect(&m_timer, &QTimer::timeout, this, &ScreenCapture::tick);
}

QImage ScreenCapture::start()
{
    QImage first = grab();
    if (first.isNull()) {
        throw MediaRoomError("The screen could not be grabbed.");
    }
    m_frameSize = first.size();
    m_timer.start();
    return first;
}

void ScreenCapture::stop()
{
    m_timer.stop();
}

QImage ScreenCapture::grab() const
{
    const QImage picture = grabCaptureSource(m_sourceId);
    if (picture.isNull()) {
        return {};
    }
    const QSize size = fitWithin(picture.size(), m_maxSize);
    return size == picture.size()
        ? picture
        : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ScreenCapture::tick()
{
    const QImage picture = grab();
    if (picture.isNull()) {
        stop();
        Q_EMIT lost();
        return;
    }
    m_frameSize = picture.size();
    Q_EMIT frame(picture);
}

} // namespace media_engine
