#pragma once

// The real-time media room of a live class: audio, video and screen sharing. The live class
// screen knows only this interface; an engine (or the scripted room of tests and of builds
// without media) implements it. One room serves one join.

#include "core/media/capture_source.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

/// A failure of the media room: connecting, or switching a local device or the share.
class MediaRoomError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class MediaSourceKind { Camera, ScreenShare, Other };

/// A video as plain pictures: its newest frame, and a signal when there is a newer one. Owned
/// by the room; a view holds it only through the shared pointer so a track that ends leaves
/// the view blank, not dangling.
class MediaVideoTrack : public QObject
{
    Q_OBJECT

public:
    /// Stable while the track lives; views compare tracks by it.
    [[nodiscard]] virtual QString trackId() const = 0;
    /// Null until the first frame.
    [[nodiscard]] virtual QImage frame() const = 0;

Q_SIGNALS:
    /// On the UI thread, after frame() changed.
    void frameChanged();
};

struct MediaAudioPublication
{
    QString trackId;
    bool muted = false;
};

struct MediaVideoPublication
{
    QString trackId;
    MediaSourceKind source = MediaSourceKind::Other;
    bool muted = false;
    /// Present only once the track can be shown (subscribed, first frame known).
    std::shared_ptr<MediaVideoTrack> track;
};

/// A snapshot of one participant; the room hands out fresh ones after every change.
struct MediaParticipant
{
    QString identity;
    QString name;
    bool isSpeaking = false;
    QList<MediaAudioPublication> audio;
    QList<MediaVideoPublication> video;
};

struct MediaIceServer
{
    QStringList urls;
    std::optional<QString> username;
    std::optional<QString> credential;
};

struct MediaConnectOptions
{
    /// In the order the join reply lists them.
    QList<MediaIceServer> iceServers;
    /// True sends everything through the relays; false lets every transport be tried.
    bool relayOnly = false;
    bool autoSubscribe = true;
};

struct ScreenShareOptions
{
    QSize captureSize { 1920, 1080 };
    int captureFps = 15;
    int maxBitrate = 2'500'000;
    int maxFps = 15;
    bool captureAudio = false;
};

/// Notifies on the UI thread. `changed()` is coalesced: many changes in one turn of the event
/// loop give one signal. `disconnected()` comes once when the server, the network or
/// `disconnectFromRoom()` ends a connected session.
class MediaRoom : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Fails with MediaRoomError. The token and ICE credentials must never reach a log.
    virtual QCoro::Task<> connectToRoom(QString url, QString token, MediaConnectOptions options)
        = 0;
    /// Both may be called any number of times, in any state.
    virtual QCoro::Task<> disconnectFromRoom() = 0;
    virtual QCoro::Task<> dispose() = 0;

    /// Stable order (the order participants joined in).
    [[nodiscard]] virtual QList<MediaParticipant> remoteParticipants() const = 0;
    /// None before the room is connected.
    [[nodiscard]] virtual std::optional<MediaParticipant> localParticipant() const = 0;

    [[nodiscard]] virtual bool isMicrophoneEnabled() const = 0;
    [[nodiscard]] virtual bool isCameraEnabled() const = 0;
    [[nodiscard]] virtual bool isScreenShareEnabled() const = 0;

    /// Each fails with MediaRoomError and then changes nothing.
    virtual QCoro::Task<> setMicrophoneEnabled(bool enabled) = 0;
    virtual QCoro::Task<> setCameraEnabled(bool enabled) = 0;
    virtual QCoro::Task<> startScreenShare(QString sourceId, ScreenShareOptions options) = 0;
    virtual QCoro::Task<> stopScreenShare() = 0;

    /// The screens and windows that can be shared now, each with a thumbnail that fits
    /// `thumbnailSize`; startScreenShare() takes one's id.
    [[nodiscard]] virtual QList<MediaCaptureSource> captureSources(QSize thumbnailSize) const = 0;

Q_SIGNALS:
    void changed();
    void disconnected();
};

/// Makes one room per join; a ServiceProvider holds the application's factory.
class MediaRoomFactory
{
public:
    virtual ~MediaRoomFactory() = default;
    [[nodiscard]] virtual std::unique_ptr<MediaRoom> createRoom() = 0;
};

/// The factory this build ships: the media engine's, or the fixed "no media" room's.
[[nodiscard]] std::unique_ptr<MediaRoomFactory> createMediaRoomFactory();
/// Rooms whose every join fails as a connection that could not be made.
[[nodiscard]] std::unique_ptr<MediaRoomFactory> createNoMediaRoomFactory();

template <typename T> class ServiceProvider;

/// The application's factory, made by createMediaRoomFactory(); tests override it.
extern const ServiceProvider<MediaRoomFactory> mediaRoomFactoryProvider;
