/*
 * Plays one recording on a page that switches between a spinner, a failure panel and the player.
 * The constructor builds all three panels, without the video picture, and starts a coroutine that
 * opens the player and waits for it to load. Success adds the picture and wires the seek bar;
 * failure sets a flag. Visibility is derived from that flag and the player's own value, so
 * showState() has to run after either changes.
 */
#include "features/learning/rooms/recording_player_screen.h"

#include "core/open_external.h"
#include "features/learning/courses/learning_media_panel.h"
#include "theme/theme_colors.h"
#include "widgets/media/seek_bar.h"
#include "widgets/media/video_player.h"
#include "widgets/media/video_surface.h"
#include "widgets/spinner.h"

#include <QAbstractButton>
#include <QUrl>
#include <QVBoxLayout>

RecordingPlayerScreen::RecordingPlayerScreen(
    RoomRecording recording, const QString &title, QWidget *parent)
    : DarkPage(title, parent)
    , m_recording(std::move(recording))
{
    setObjectName(QStringLiteral("recordingPlayerScreen"));
    auto *body = new QWidget(this);
    m_layout = new QVBoxLayout(body);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_spinner = new Spinner(40, body);
    m_spinner->setObjectName(QStringLiteral("recordingLoading"));
    m_spinner->setColor(ThemeColors::onPrimary);
    m_layout->addWidget(m_spinner, 1, Qt::AlignCenter);

    m_failedPanel = new LearningMediaPanel(Qt::black, 0, body);
    m_failedPanel->setObjectName(QStringLiteral("recordingFailed"));
    const QUrl address(m_recording.streamUrl);
    if (isOpenable(address, LinkPolicy::web)) {
        QAbstractButton *open = m_failedPanel->addButton(QStringLiteral("Open recording"),
            QStringLiteral("open_in_new"), QStringLiteral("openRecording"));
        // The address is captured by value, as the local is gone by the time of a click.
        connect(open, &QAbstractButton::clicked, this,
            [address] { openExternal(address, LinkPolicy::web); });
    } else {
        // A button would have nowhere to go.
        m_failedPanel->addText(QStringLiteral("This recording is not available."),
            QStringLiteral("recordingUnavailable"));
    }
    m_layout->addWidget(m_failedPanel, 1);

    m_ready = new QWidget(body);
    auto *column = new QVBoxLayout(m_ready);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(12);
    m_seek = new SeekBar(m_ready);
    m_seek->setObjectName(QStringLiteral("recordingSeek"));
    column->addWidget(m_seek);
    m_layout->addWidget(m_ready, 1);

    setBody(body);
    load(this);
}

RecordingPlayerScreen::~RecordingPlayerScreen()
{
    // Cut the player's signals to this screen first, so that nothing it emits while being torn
    // down reaches followPlayer() when m_player is already on its way out.
    if (m_player) {
        m_player->disconnect(this);
    }
    // Before the surface goes: the player takes its picture with it.
    m_player.reset();
}

RecordingPlayerScreen::Shown RecordingPlayerScreen::shown() const
{
    // Tested first, as a failed load leaves m_player in place.
    if (m_failed) {
        return Shown::failed;
    }
    return m_player && m_player->value().initialized ? Shown::ready : Shown::loading;
}

// Static, with a QPointer instead of `this`, so that the coroutine can tell after its wait whether
// the screen still exists.
QCoro::Task<> RecordingPlayerScreen::load(QPointer<RecordingPlayerScreen> self)
{
    self->m_player = openWebVideo(self->m_recording.streamUrl);
    VideoPlayer *player = self->m_player.get();
    // Having no player counts as a failure at once, so the panel is up before the wait begins.
    self->m_failed = !player;
    self->showState();
    const bool loaded = co_await loadVideo(player);
    // The screen may have been closed during the wait; `self` is then null and no member may be
    // touched.
    if (!self) {
        co_return;
    }
    // No message on a failure: the way out to the browser says enough.
    if (loaded) {
        self->showReady();
    } else {
        self->m_failed = true;
        self->showState();
    }
}

void RecordingPlayerScreen::showReady()
{
    // Made here and not in the constructor because it takes a reference to the player, which has
    // to exist by then.
    m_surface = new VideoSurface(
        *m_player, VideoSurface::PlayMark::circle, VideoSurface::Sizing::fill, m_ready);
    // Index 0 puts the picture above the seek bar, and the stretch gives it the spare height.
    static_cast<QVBoxLayout *>(m_ready->layout())->insertWidget(0, m_surface, 1);
    connect(m_surface, &VideoSurface::tapped, this, [this] {
        if (m_player->value().playing) {
            m_player->pause();
        } else {
            m_player->play();
        }
    });
    connect(m_seek, &SeekBar::seekRequested, m_player.get(), &VideoPlayer::seekTo);
    connect(m_player.get(), &VideoPlayer::changed, this, &RecordingPlayerScreen::followPlayer);
    // Gives the bar the values already loaded instead of leaving it empty until the next change.
    followPlayer();
    showState();
    m_surface->setFocus();
}

void RecordingPlayerScreen::followPlayer()
{
    const VideoPlayerValue &value = m_player->value();
    m_seek->setDuration(value.durationMs);
    m_seek->setPosition(value.positionMs);
}

void RecordingPlayerScreen::showState()
{
    const Shown now = shown();
    m_spinner->setVisible(now == Shown::loading);
    m_failedPanel->setVisible(now == Shown::failed);
    m_ready->setVisible(now == Shown::ready);
}
