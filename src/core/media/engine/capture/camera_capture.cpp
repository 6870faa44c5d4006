/*
 * Runs one camera through Qt Multimedia and passes its video frames on as a signal. start() clears
 * an earlier run, wires camera, session and sink together, then suspends until the camera is
 * active, reports an error or the time limit passes. stop() takes the wiring down for start(), its
 * failure path and the destructor alike. A failed start throws, while a camera that goes inactive
 * later is reported through lost().
 */
#include "core/media/engine/capture/camera_capture.h"

#include "core/await_signal.h"
#include "core/media/media_room.h"
#include "core/with_timeout.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QPointer>
#include <QVideoSink>

namespace media_engine {

using namespace std::chrono_literals;

namespace camera_capture {

constexpr auto kStartLimit = 10s;

/// Up to 1280 x 720 at up to 30 frames a second: what a class needs, and what most cameras
/// deliver without a struggle.
QCameraFormat preferredFormat(const QCameraDevice &device)
{
    // Stays null when no format fits, and start() then leaves the camera's own format alone. Of
    // 640x480 (307200 pixels), 1280x720 (921600) and 1920x1080, the second wins; if it reached
    // only 10 frames a second, 640x480 would.
    QCameraFormat best;
    int bestArea = 0;
    for (const QCameraFormat &format : device.videoFormats()) {
        const QSize size = format.resolution();
        const int area = size.width() * size.height();
        if (size.width() <= 1280 && size.height() <= 720 && format.maxFrameRate() >= 15
            && area > bestArea) {
            best = format;
            bestArea = area;
        }
    }
    return best;
}

} // namespace camera_capture

CameraCapture::CameraCapture(QCameraDevice device, QObject *parent)
    : QObject(parent)
    , m_device(std::move(device))
{ }

CameraCapture::~CameraCapture()
{
    stop();
}

QCoro::Task<> CameraCapture::start()
{
    stop();
    if (m_device.isNull()) {
        throw MediaRoomError("There is no camera.");
    }
    m_camera = std::make_unique<QCamera>(m_device);
    if (const QCameraFormat format = camera_capture::preferredFormat(m_device); !format.isNull()) {
        m_camera->setCameraFormat(format);
    }
    m_sink = std::make_unique<QVideoSink>();
    m_session = std::make_unique<QMediaCaptureSession>();
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink.get());
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &CameraCapture::frame);

    // Running, or failed: whichever comes first.
    FinishLatch settled;
    connect(m_camera.get(), &QCamera::activeChanged, &settled, &FinishLatch::finished);
    connect(m_camera.get(), &QCamera::errorOccurred, &settled, &FinishLatch::finished);
    QPointer<CameraCapture> self(this);
    m_camera->start();
    // A signal emitted inside start() precedes the wait and would be missed, so the state is
    // checked first.
    if (!m_camera->isActive() && m_camera->error() == QCamera::NoError) {
        co_await awaitSignal(&settled, &FinishLatch::finished, camera_capture::kStartLimit);
    }
    // The object may have been destroyed during the wait, so `self` is tested before any member is
    // touched.
    if (!self || !m_camera || !m_camera->isActive()) {
        if (self) {
            stop();
        }
        throw MediaRoomError("The camera could not be started.");
    }
    // Connected only now, so a failed start throws without also emitting lost().
    connect(m_camera.get(), &QCamera::activeChanged, this, [this](bool active) {
        if (!active) {
            Q_EMIT lost();
        }
    });
}

void CameraCapture::stop()
{
    if (m_camera) {
        // Disconnected before stopping, so a deliberate stop does not emit lost().
        m_camera->disconnect(this);
        m_camera->stop();
    }
    if (m_sink) {
        m_sink->disconnect(this);
    }
    m_session.reset();
    m_sink.reset();
    m_camera.reset();
}

QSize CameraCapture::resolution() const
{
    if (m_camera && !m_camera->cameraFormat().isNull()) {
        return m_camera->cameraFormat().resolution();
    }
    return QSize(1280, 720);
}

} // namespace media_engine
