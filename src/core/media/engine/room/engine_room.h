#pragma once

#include "core/media/engine/ffi/ffi_client.h"
#include "core/media/engine/ffi/ffi_handle.h"
#include "core/media/media_room.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QVideoFrame;

namespace media_engine {

class CameraCapture;
class EngineVideoTrack;
class LocalAudioSource;
class LocalVideoSource;
class MicrophoneCapture;
class RoomState;
class ScreenCapture;
struct LocalTrack;

/// The media room of the engine: one connection to a class's media server through the media
/// library, the user's microphone, camera and screen, and the others' sound and pictures.
class EngineRoom final : public MediaRoom, private FfiListener
{
    Q_OBJECT

public:
    struct Options
    {
        /// Where the room reaches the library; the process's loaded library when empty.
        std::function<FfiClient *()> client;
        /// Lets plain ws:// reach this machine (tests, against a local server).
        bool allowPlainLoopback = false;
    };

    explicit EngineRoom(Options options, QObject *parent = nullptr);
    ~EngineRoom() override;

    QCoro::Task<> connectToRoom(QString url, QString token, MediaConnectOptions options) override;
    QCoro::Task<> disconnectFromRoom() override;
    QCoro::Task<> dispose() override;

    [[nodiscard]] QList<MediaParticipant> remoteParticipants() const override;
    [[nodiscard]] std::optional<MediaParticipant> localParticipant() const override;

    [[nodiscard]] bool isMicrophoneEnabled() const override;
    [[nodiscard]] bool isCameraEnabled() const override;
    [[nodiscard]] bool isScreenShareEnabled() const override;

    QCoro::Task<> setMicrophoneEnabled(bool enabled) override;
    QCoro::Task<> setCameraEnabled(bool enabled) override;
    QCoro::Task<> startScreenShare(QString sourceId, ScreenShareOptions options) override;
    QCoro::Task<> stopScreenShare() override;

    [[nodiscard]] QList<MediaCaptureSource> captureSources(QSize thumbnailSize) const override;

private:
    enum class Phase { Idle, Connecting, Connected, Leaving, Ended };

    struct Microphone
    {
        std::unique_ptr<MicrophoneCapture> capture;
        std::unique_ptr<LocalAudioSource> source;
        std::shared_ptr<LocalTrack> track;
    };
    struct Video
    {
        std::unique_ptr<LocalVideoSource> source;
        std::shared_ptr<LocalTrack> track;
        std::shared_ptr<EngineVideoTrack> preview;
        QElapsedTimer lastPreview;
    };
    struct Camera : Video
    {
        std::unique_ptr<CameraCapture> capture;
    };
    struct Screen : Video
    {
        std::unique_ptr<ScreenCapture> capture;
    };

    void onFfiEvent(livekit::proto::FfiEvent &event) override;
    bool adopt(livekit::proto::FfiEvent &event);
    /// Lets go of the session: devices, tracks, participants, the room. `notify` tells the
    /// screen, once, that a connected session ended.
    void endSession(bool notify);
    void releaseLocalMedia();
    void scheduleChanged();
    [[nodiscard]] bool connected() const { return m_phase == Phase::Connected && m_client; }
    [[nodiscard]] qint64 nowUs() const { return m_clock.nsecsElapsed() / 1000; }

    void sendCameraFrame(const QVideoFrame &frame);
    void sendScreenFrame(const QImage &frame);
    void showPreview(Video &video, const std::function<QImage()> &picture);
    /// Turns a device of the user's on or off; any failure becomes `failure`, which the user
    /// reads, and changes nothing.
    QCoro::Task<> switchDevice(bool enabled, bool isOn, const char *failure,
        std::function<void()> turnOff, std::function<QCoro::Task<>()> turnOn);
    QCoro::Task<> turnMicrophoneOn();
    QCoro::Task<> turnCameraOn();
    void turnOffAfterLoss(bool camera);

    Options m_options;
    QPointer<FfiClient> m_client;
    Phase m_phase = Phase::Idle;
    bool m_leaveWhenConnected = false;
    bool m_disconnectedSent = false;
    bool m_changeQueued = false;
    FfiHandle m_room;
    std::unique_ptr<RoomState> m_state;
    QStringList m_secrets;
    QElapsedTimer m_clock;

    std::optional<Microphone> m_microphone;
    std::optional<Camera> m_camera;
    std::optional<Screen> m_screen;
};

} // namespace media_engine
