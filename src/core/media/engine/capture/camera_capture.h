#pragma once

#include <QCameraDevice>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QSize>

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

namespace media_engine {

/// The camera, read through Qt Multimedia frame by frame.
class CameraCapture : public QObject
{
    Q_OBJECT

public:
    explicit CameraCapture(QCameraDevice device, QObject *parent = nullptr);
    ~CameraCapture() override;

    /// Starts the camera and waits until it runs; throws MediaRoomError when it does not
    /// (none, busy, access refused).
    QCoro::Task<> start();
    void stop();
    /// The size of its frames, once started.
    [[nodiscard]] QSize resolution() const;

Q_SIGNALS:
    void frame(const QVideoFrame &frame);
    /// The camera stopped on its own (unplugged, access withdrawn).
    void lost();

private:
    QCameraDevice m_device;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QMediaCaptureSession> m_session;
};

} // namespace media_engine
