#pragma once

// A media room that follows a script instead of a media server: tests drive the live class
// with it, and a build without a media engine runs it with a fixed script (no one else there,
// devices that cannot be turned on, no screen to share).

#include "core/media/media_room.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

/// A video whose frame is a card carrying its label, so what a view shows can be read and seen.
class ScriptedVideoTrack : public MediaVideoTrack
{
    Q_OBJECT

public:
    explicit ScriptedVideoTrack(QString label, QSize size = QSize(320, 180))
        : m_label(std::move(label))
        , m_size(size)
    { }
    [[nodiscard]] QString trackId() const override { return m_label; }
    [[nodiscard]] QImage frame() const override;
    [[nodiscard]] const QString &label() const { return m_label; }

private:
    QString m_label;
    QSize m_size;
};

/// What a scripted room does. Names in `held` and `failing`: "connect", "microphone",
/// "camera" and "share" (starting and stopping).
struct MediaScript
{
    QString localIdentity = QStringLiteral("me");
    QString localName;
    /// Who is there once connected, in the room's order.
    QList<MediaParticipant> remote;
    /// Calls that wait until release().
    QSet<QString> held;
    /// Calls that fail with MediaRoomError (after waiting, when held too).
    QSet<QString> failing;
    /// What can be shared; none by default.
    QList<MediaCaptureSource> sources;

    /// The room of a build without media: connecting fails, and so does every device.
    [[nodiscard]] static MediaScript noMedia();
};

/// Everything a scripted room was asked, kept after the room is gone.
struct MediaRoomLog
{
    /// One entry per call, e.g. "connect", "setMicrophoneEnabled(true)", "dispose".
    QStringList calls;
    QString url;
    QString token;
    MediaConnectOptions options;
    std::optional<ScreenShareOptions> shareOptions;
    bool disposed = false;
};

class ScriptedMediaRoom : public MediaRoom
{
    Q_OBJECT

public:
    explicit ScriptedMediaRoom(MediaScript script,
        std::shared_ptr<MediaRoomLog> log = std::make_shared<MediaRoomLog>(),
        QObject *parent = nullptr);
    ~ScriptedMediaRoom() override;

    QCoro::Task<> connectToRoom(QString url, QString token, MediaConnectOptions options) override;
    QCoro::Task<> disconnectFromRoom() override;
    QCoro::Task<> dispose() override;

    [[nodiscard]] QList<MediaParticipant> remoteParticipants() const override;
    [[nodiscard]] std::optional<MediaParticipant> localParticipant() const override;

    [[nodiscard]] bool isMicrophoneEnabled() const override { return m_microphone; }
    [[nodiscard]] bool isCameraEnabled() const override { return m_camera; }
    [[nodiscard]] bool isScreenShareEnabled() const override { return m_sharing; }

    QCoro::Task<> setMicrophoneEnabled(bool enabled) override;
    QCoro::Task<> setCameraEnabled(bool enabled) override;
    QCoro::Task<> startScreenShare(QString sourceId, ScreenShareOptions options) override;
    QCoro::Task<> stopScreenShare() override;

    [[nodiscard]] QList<MediaCaptureSource> captureSources(QSize thumbnailSize) const override;

    // What tests change while the class runs.
    [[nodiscard]] MediaScript &script() { return m_script; }
    /// Replaces who is there (speaking, mutes and tracks included).
    void setRemoteParticipants(QList<MediaParticipant> remote);
    /// Ends every held call, each as the script now says.
    void release();
    /// The server ends the session.
    void drop();
    [[nodiscard]] bool isConnected() const { return m_connected; }
    [[nodiscard]] const MediaRoomLog &log() const { return *m_log; }

    /// A track labelled `label`, for scripted participants.
    [[nodiscard]] static std::shared_ptr<MediaVideoTrack> track(const QString &label);

Q_SIGNALS:
    void released();

private:
    /// Waits for release() when `call` is held; fails when `call` is failing. False when the
    /// room went away meanwhile: then the caller must not touch it.
    QCoro::Task<bool> play(QString call);
    void notifyChanged();
    void endSession();

    MediaScript m_script;
    std::shared_ptr<MediaRoomLog> m_log;
    std::shared_ptr<MediaVideoTrack> m_cameraTrack;
    std::shared_ptr<MediaVideoTrack> m_shareTrack;
    bool m_connected = false;
    bool m_disposed = false;
    bool m_microphone = false;
    bool m_camera = false;
    bool m_sharing = false;
    bool m_changePending = false;
};

/// Makes scripted rooms from one script and keeps what each was asked.
class ScriptedMediaRoomFactory : public MediaRoomFactory
{
public:
    explicit ScriptedMediaRoomFactory(MediaScript script = {})
        : m_script(std::move(script))
    { }

    [[nodiscard]] std::unique_ptr<MediaRoom> createRoom() override;

    /// Rooms made from here on follow it.
    [[nodiscard]] MediaScript &script() { return m_script; }
    [[nodiscard]] int roomCount() const { return int(m_logs.size()); }
    /// The newest room while it exists.
    [[nodiscard]] ScriptedMediaRoom *latest() const { return m_latest; }
    /// What room `index` (in the order made) was asked.
    [[nodiscard]] const MediaRoomLog &log(int index) const { return *m_logs.at(index); }

private:
    MediaScript m_script;
    QList<std::shared_ptr<MediaRoomLog>> m_logs;
    QPointer<ScriptedMediaRoom> m_latest;
};
