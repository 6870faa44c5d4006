#pragma once

#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <memory>
#include <stdexcept>

class QWidget;

/// What a video player shows and reports, as one value.
struct VideoPlayerValue
{
    /// The media has loaded (and stays so).
    bool initialized = false;
    bool playing = false;
    /// Loading, buffering or stalled.
    bool buffering = false;
    /// The player reported the end of the media.
    bool ended = false;
    qint64 positionMs = 0;
    /// 0 while unknown.
    qint64 durationMs = 0;
    /// Width over height of the frames; 0 while unknown.
    double aspectRatio = 0;

    /// The aspect ratio to show the video at: 16:9 while the frames have none.
    [[nodiscard]] double shownAspectRatio() const;

    friend bool operator==(const VideoPlayerValue &, const VideoPlayerValue &) = default;
};

/// Why a video could not be opened.
class VideoPlayerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// One video from a network address: load it, play, pause and seek, and follow its value.
/// Screens hold one through this interface; tests give them a scripted one.
class VideoPlayer : public QObject
{
    Q_OBJECT

public:
    explicit VideoPlayer(QUrl source, QObject *parent = nullptr);

    [[nodiscard]] const QUrl &source() const { return m_source; }
    [[nodiscard]] virtual const VideoPlayerValue &value() const = 0;

    /// Loads the media; fails with VideoPlayerError on an error, on media that cannot be
    /// played, when it does not load in time, or when the player is released meanwhile.
    virtual QCoro::Task<> initialize() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    /// Seeks to `ms`, kept within the video.
    void seekTo(qint64 ms);

    /// The moving picture. Owned by the player, which deletes it when released; whoever shows
    /// it only reparents it.
    [[nodiscard]] virtual QWidget *view() = 0;
    /// The frame shown last; a null image when there is none.
    [[nodiscard]] virtual QImage lastFrame() const = 0;

Q_SIGNALS:
    /// The value changed.
    void changed();
    /// A new frame arrived (while paused, after a seek, it is the only sign of it).
    void frameChanged();

protected:
    virtual void seekWithin(qint64 ms) = 0;

private:
    QUrl m_source;
};

/// Makes the players of the application (none when the media module cannot be loaded); tests
/// override it.
class VideoPlayerFactory
{
public:
    virtual ~VideoPlayerFactory() = default;
    [[nodiscard]] virtual std::unique_ptr<VideoPlayer> create(const QUrl &source);
};

extern const ServiceProvider<VideoPlayerFactory> videoPlayerFactoryProvider;

/// Initialises `player`; true when the video loaded. No player, or one that fails or is
/// released meanwhile, is false: the screen then offers its way out, and has nothing else to
/// tell.
QCoro::Task<bool> loadVideo(VideoPlayer *player);

/// A player for `address` when it is an absolute http or https address; nothing otherwise,
/// so no other scheme (files, streams, data) ever reaches the media back end.
[[nodiscard]] std::unique_ptr<VideoPlayer> openWebVideo(const QString &address);
