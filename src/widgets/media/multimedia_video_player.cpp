/*
 * Drives a media player, its audio output and a video widget, and folds their state into one value
 * with a single change signal. The player's signals and new frames just schedule a refresh; the
 * queued update() rebuilds the value from the player and emits changed() if it differs.
 * initialize() sets the source and waits for the media to load, and the value reports itself
 * initialized only after that succeeds.
 */
#include "widgets/media/multimedia_video_player.h"

#include "core/log.h"
#include "widgets/media/media_readiness.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QVideoSink>
#include <QVideoWidget>

MultimediaVideoPlayer::MultimediaVideoPlayer(QUrl source, QObject *parent)
    : VideoPlayer(std::move(source), parent)
    , m_media(new QMediaPlayer(this))
    , m_view(new QVideoWidget)
{
    m_media->setAudioOutput(new QAudioOutput(m_media));
    m_view->setAspectRatioMode(Qt::KeepAspectRatio);
    m_media->setVideoOutput(m_view.data());
    connect(
        m_media, &QMediaPlayer::playbackStateChanged, this, &MultimediaVideoPlayer::scheduleUpdate);
    connect(
        m_media, &QMediaPlayer::mediaStatusChanged, this, &MultimediaVideoPlayer::scheduleUpdate);
    connect(m_media, &QMediaPlayer::metaDataChanged, this, &MultimediaVideoPlayer::scheduleUpdate);
    connect(m_media, &QMediaPlayer::positionChanged, this, &MultimediaVideoPlayer::scheduleUpdate);
    connect(m_media, &QMediaPlayer::durationChanged, this, &MultimediaVideoPlayer::scheduleUpdate);
    // Frames come from the media threads; the sink holds its lock while it says so, so the
    // frame and its size are read here, on this thread, later.
    connect(
        m_view->videoSink(), &QVideoSink::videoFrameChanged, this,
        [this](const QVideoFrame &frame) {
            m_lastFrame = frame;
            if (frame.isValid() && !frame.size().isEmpty()) {
                m_frameSize = frame.size();
            }
            scheduleUpdate();
            Q_EMIT frameChanged();
        },
        Qt::QueuedConnection);
}

MultimediaVideoPlayer::~MultimediaVideoPlayer()
{
    m_media->stop();
    // The media player is a child object and outlives this destructor body, so it lets go of the
    // view before the view is deleted.
    m_media->setVideoOutput(nullptr);
    // The view was created without a parent. If a widget that adopted it has already destroyed it,
    // the QPointer is null and nothing is deleted twice.
    delete m_view.data();
}

QCoro::Task<> MultimediaVideoPlayer::initialize()
{
    // This object can be destroyed during the wait, so self is checked before any member is
    // touched again.
    QPointer<MultimediaVideoPlayer> self = this;
    m_media->setSource(source());
    const bool ready = co_await whenMediaReady(m_media, this, kLoadLimit);
    if (!self) {
        throw VideoPlayerError("The player was released while it loaded.");
    }
    if (!ready) {
        zLog() << "video did not load: " << m_media->errorString();
        throw VideoPlayerError("The video could not be loaded.");
    }
    m_loaded = true;
    // Runs at once instead of being scheduled, so the value is already initialized when the
    // awaiting caller resumes.
    update();
}

void MultimediaVideoPlayer::play()
{
    m_media->play();
}

void MultimediaVideoPlayer::pause()
{
    m_media->pause();
}

void MultimediaVideoPlayer::seekWithin(qint64 ms)
{
    m_media->setPosition(ms);
    scheduleUpdate();
}

QWidget *MultimediaVideoPlayer::view()
{
    return m_view.data();
}

QImage MultimediaVideoPlayer::lastFrame() const
{
    return m_lastFrame.isValid() ? m_lastFrame.toImage() : QImage();
}

void MultimediaVideoPlayer::scheduleUpdate()
{
    // Signals that arrive before the queued call runs share it: five in a burst lead to one
    // update().
    if (m_updateScheduled) {
        return;
    }
    m_updateScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before update(), so that anything a changed() handler sets off can schedule
            // the next refresh.
            m_updateScheduled = false;
            update();
        },
        Qt::QueuedConnection);
}

void MultimediaVideoPlayer::update()
{
    const QMediaPlayer::MediaStatus status = m_media->mediaStatus();
    VideoPlayerValue next;
    next.initialized = m_loaded;
    next.playing = m_media->playbackState() == QMediaPlayer::PlayingState;
    next.buffering = status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::BufferingMedia
        || status == QMediaPlayer::StalledMedia;
    next.ended = status == QMediaPlayer::EndOfMedia;
    next.durationMs = m_media->duration();
    // Some back ends rewind when the media ends; the end is where playback stopped.
    next.positionMs = next.ended && next.durationMs > 0 ? next.durationMs : m_media->position();
    QSize frame = m_frameSize;
    // Until a frame with a size has arrived, the resolution from the metadata stands in. 1920x1080
    // gives about 1.78; 0 means the shape is not known yet.
    if (frame.isEmpty()) {
        frame = m_media->metaData().value(QMediaMetaData::Resolution).toSize();
    }
    next.aspectRatio = frame.isEmpty() ? 0.0 : double(frame.width()) / double(frame.height());
    if (next != m_value) {
        m_value = next;
        Q_EMIT changed();
    }
}
