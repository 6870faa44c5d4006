/*
 * Plays one lesson video and reports the watching through a driver that supplies clock, timer and
 * sender. Loading a source replaces the player and its surface, waits for the new player, then
 * connects it to onPlayerChanged. From there each change of the player drives the beacons, the end
 * callback and the visible page. Three sibling widgets stand for loading, failed and ready, and
 * showState picks one from m_failed and the player's value. A load counter lets a later choice of
 * source overrule one still waiting.
 */
#include "features/learning/courses/lesson_video.h"

#include "core/action_runner.h"
#include "core/open_external.h"
#include "data/member/learning_repository.h"
#include "features/learning/courses/learning_media_panel.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/media/seek_bar.h"
#include "widgets/media/video_player.h"
#include "widgets/media/video_surface.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace lesson_video {

constexpr int kPanelHeight = 200;
constexpr qint64 kJumpMs = 10'000;
// Upper limit for the watched time in one beacon, four times the standard interval between ticks.
constexpr qint64 kMaxWatchedSeconds = 60;
constexpr auto kBeaconInterval = std::chrono::seconds(15);

QToolButton *controlButton(
    const QString &icon, const QString &tip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(Icons::icon(icon, ThemeColors::onPrimary, 26));
    button->setIconSize({ 26, 26 });
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // The radius is half of the 40 pixel button, which makes the highlight a circle. HexArgb is
    // needed because the default colour name drops the opacity. Focus is styled like hover so that
    // keyboard users see where they are.
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                       "QToolButton:hover, QToolButton:focus { background: %1; }")
            .arg(ThemeColors::withOpacity(ThemeColors::onPrimary, 0.14).name(QColor::HexArgb)));
    return button;
}

LessonVideo::Driver standardDriver(LessonVideo::Driver driver, const QString &slug);

} // namespace lesson_video

// Minutes wrap at 60 and the hours stand in front without padding: 5025 seconds give 1 hour, 83 %
// 60 = 23 minutes and 45 seconds, so "1:23:45". Negative input counts as 0 and gives "00:00".
QString formatLessonTime(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const QString minutes = QStringLiteral("%1").arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
    const QString rest = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours > 0) {
        return QString::number(hours) + u':' + minutes + u':' + rest;
    }
    return minutes + u':' + rest;
}

// Fills in the parts the caller left empty and keeps the others. The repository is looked up only
// when no sender was given, so a driver with its own sender never touches the providers.
LessonVideo::Driver lesson_video::standardDriver(LessonVideo::Driver driver, const QString &slug)
{
    if (!driver.now) {
        // The clock is static and so shared by all videos, counting from its first use. Only
        // differences between two readings mean anything.
        driver.now = [] {
            static QElapsedTimer clock = [] {
                QElapsedTimer started;
                started.start();
                return started;
            }();
            return clock.elapsed();
        };
    }
    if (!driver.repeat) {
        driver.repeat = [](std::function<void()> tick) -> std::unique_ptr<QObject> {
            auto timer = std::make_unique<QTimer>();
            timer->setInterval(kBeaconInterval);
            QObject::connect(timer.get(), &QTimer::timeout, std::move(tick));
            timer->start();
            return timer;
        };
    }
    using Beacon = LessonVideo::Beacon;
    if (!driver.send) {
        // Read once: the repository outlives every page.
        LearningRepository *repo = &providers().read(learningRepositoryProvider);
        driver.send = [repo, slug](const Beacon &beacon) {
            // The work holds its own copies of slug and beacon, so a report still under way does
            // not depend on the video. The destructor's last beacon relies on this.
            actions::runInBackground(QStringLiteral("progress beacon"), [repo, slug, beacon] {
                return repo->reportProgress(
                    slug, beacon.duration, beacon.event, beacon.position, beacon.watched);
            });
        };
    }
    return driver;
}

// The driver takes its slug from m_lesson, because the argument has already been moved from;
// m_lesson must therefore stay declared above m_driver. All panels and the ready page are built
// before load is called, since load runs at once up to its first wait and already uses them.
LessonVideo::LessonVideo(
    LessonDetail lesson, std::function<void()> onEnd, Driver driver, QWidget *parent)
    : QWidget(parent)
    , m_lesson(std::move(lesson))
    , m_onEnd(std::move(onEnd))
    , m_driver(lesson_video::standardDriver(std::move(driver), m_lesson.lesson.slug))
    , m_layout(new QVBoxLayout(this))
{
    using lesson_video::kPanelHeight;
    setObjectName(QStringLiteral("lessonVideo"));
    m_lastBeaconAt = m_driver.now();
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_loading = new LearningMediaPanel(Qt::black, kPanelHeight, this);
    m_loading->setObjectName(QStringLiteral("videoLoading"));
    m_loading->addSpinner();
    m_layout->addWidget(m_loading);

    m_failedPanel = new LearningMediaPanel(ThemeColors::sidebar, kPanelHeight, this);
    m_failedPanel->setObjectName(QStringLiteral("videoFailed"));
    m_failedPanel->addText(QStringLiteral("The video cannot play inside the app on this device."),
        QStringLiteral("videoFailedText"));
    m_watchInBrowser = m_failedPanel->addButton(QStringLiteral("Watch in browser"),
        QStringLiteral("open_in_new"), QStringLiteral("watchInBrowser"));
    connect(m_watchInBrowser, &QAbstractButton::clicked, this,
        [this] { openExternal(QUrl(m_source.url), LinkPolicy::web); });
    m_layout->addWidget(m_failedPanel);

    m_ready = buildReadyPage();
    m_layout->addWidget(m_ready);

    if (!m_lesson.sources.empty()) {
        load(this, m_lesson.sources.front(), m_lesson.resumeAt);
    } else {
        // Without a source there is nothing to load, so the failed panel is shown directly and
        // m_player stays null. The other methods check for that.
        m_failed = true;
        showState();
    }
}

// The ticker goes first so that no tick can arrive during the teardown. The closing "pause" must
// be sent while the player still exists, since beacon reads position and duration from it.
// Disconnecting then keeps the player's own destruction from calling back into this half-destroyed
// widget.
LessonVideo::~LessonVideo()
{
    m_ticker.reset();
    if (m_player && m_player->value().playing) {
        beacon(QStringLiteral("pause"));
    }
    if (m_player) {
        m_player->disconnect(this);
    }
    // Before the surface goes: the player takes its picture with it.
    m_player.reset();
}

// Builds the controls once; they serve every later player. The video surface is not among them:
// adopt inserts it at the top of m_readyLayout for each player. The quality menu is filled last
// because it needs the button and the menu to exist.
QWidget *LessonVideo::buildReadyPage()
{
    using lesson_video::controlButton;
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("videoReady"));
    // A plain widget paints its palette's window colour only with this set.
    page->setAutoFillBackground(true);
    QPalette black = page->palette();
    black.setColor(QPalette::Window, Qt::black);
    page->setPalette(black);
    m_readyLayout = new QVBoxLayout(page);
    m_readyLayout->setContentsMargins(0, 0, 0, 8);
    m_readyLayout->setSpacing(4);

    m_seek = new SeekBar(page);
    m_seek->setObjectName(QStringLiteral("videoSeek"));
    connect(m_seek, &SeekBar::seekRequested, this, [this](qint64 ms) {
        if (m_player) {
            m_player->seekTo(ms);
        }
    });
    connect(m_seek, &SeekBar::scrubbed, this, &LessonVideo::showControls);
    m_readyLayout->addWidget(m_seek);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(4);
    m_playPause = controlButton(QStringLiteral("play_arrow"), QStringLiteral("Play"),
        QStringLiteral("videoPlayPause"), page);
    connect(m_playPause, &QToolButton::clicked, this, &LessonVideo::togglePlay);
    auto *back = controlButton(QStringLiteral("replay_10"), QStringLiteral("Back 10 seconds"),
        QStringLiteral("videoBack"), page);
    connect(back, &QToolButton::clicked, this, [this] { jump(-lesson_video::kJumpMs); });
    auto *forward = controlButton(QStringLiteral("forward_10"),
        QStringLiteral("Forward 10 seconds"), QStringLiteral("videoForward"), page);
    connect(forward, &QToolButton::clicked, this, [this] { jump(lesson_video::kJumpMs); });
    m_time = new QLabel(page);
    m_time->setObjectName(QStringLiteral("videoTime"));
    m_time->setTextFormat(Qt::PlainText);
    m_time->setStyleSheet(QStringLiteral("color: white; font-size: 13px;"));
    m_quality = controlButton(QStringLiteral("high_quality"), QStringLiteral("Quality"),
        QStringLiteral("videoQuality"), page);
    m_quality->setPopupMode(QToolButton::InstantPopup);
    // Setting a style sheet replaces the old one, so the button's common style is repeated in
    // front of the addition.
    m_quality->setStyleSheet(
        m_quality->styleSheet() + QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_qualityMenu = new QMenu(m_quality);
    m_quality->setMenu(m_qualityMenu);
    row->addWidget(m_playPause);
    row->addWidget(back);
    row->addWidget(forward);
    row->addSpacing(8);
    row->addWidget(m_time);
    row->addStretch(1);
    row->addWidget(m_quality);
    m_readyLayout->addLayout(row);
    rebuildQualityMenu();
    return page;
}

// Neither m_source nor the player is touched. If the address now loaded is missing from the new
// sources, no menu entry is checked.
void LessonVideo::setLesson(const LessonDetail &lesson)
{
    m_lesson = lesson;
    rebuildQualityMenu();
}

// The position must be read before load, which replaces the player. It is cut to whole seconds: at
// 83,400 ms the new source is sought to 83,000 ms. Without a player it starts from 0.
void LessonVideo::chooseSource(const VideoSource &source)
{
    const qint64 second = m_player ? m_player->value().positionMs / 1000 : 0;
    load(this, source, second);
}

// A failure wins over whatever the player says. A player that exists but is not initialized still
// counts as loading.
LessonVideo::Shown LessonVideo::shown() const
{
    if (m_failed) {
        return Shown::failed;
    }
    return m_player && m_player->value().initialized ? Shown::ready : Shown::loading;
}

QToolButton *LessonVideo::qualityButton() const
{
    return m_lesson.sources.size() > 1 ? m_quality : nullptr;
}

// Static and given a QPointer because the widget may be destroyed during the wait, which a plain
// this would not reveal. The source is taken by value, as the caller's reference may point into
// m_lesson, which setLesson can replace meanwhile.
QCoro::Task<> LessonVideo::load(QPointer<LessonVideo> self, VideoSource source, qint64 startSecond)
{
    const quint64 ticket = ++self->m_loads;
    self->m_source = std::move(source);
    std::unique_ptr<VideoPlayer> created = openWebVideo(self->m_source.url);
    VideoPlayer *player = created.get();
    self->adopt(std::move(created));
    self->markQuality();
    // If no player could be made, the failed panel shows at once instead of the spinner.
    self->m_failed = !player;
    self->showState();
    const bool loaded = co_await loadVideo(player);
    // A newer load has raised m_loads and destroyed this load's player, so the older one must stop
    // before it touches the pointer. With the ticket unchanged, player is still the one m_player
    // owns.
    if (!self || self->m_loads != ticket) {
        co_return;
    }
    if (loaded) {
        if (startSecond > 0) {
            player->seekTo(startSecond * 1000);
        }
        // Connected only after loading, so changes during the load cause no beacons. The showState
        // below brings the page up to date instead.
        connect(player, &VideoPlayer::changed, self.data(), &LessonVideo::onPlayerChanged);
    }
    // Not reported to the server: the member sees the way out to the browser.
    self->m_failed = !loaded;
    self->showState();
}

// Takes the new player, or null when none could be made, in which case no surface is built. The
// old player is disconnected first, since a signal sent while it is being destroyed would be
// handled with m_player already pointing to the new one.
void LessonVideo::adopt(std::unique_ptr<VideoPlayer> player)
{
    if (m_player) {
        m_player->disconnect(this);
    }
    // The old player goes before its surface, taking its picture with it.
    std::unique_ptr<VideoPlayer> old = std::exchange(m_player, std::move(player));
    old.reset();
    delete m_surface;
    m_surface = nullptr;
    if (m_player) {
        m_surface = new VideoSurface(
            *m_player, VideoSurface::PlayMark::disc, VideoSurface::Sizing::followWidth, m_ready);
        connect(m_surface, &VideoSurface::tapped, this, &LessonVideo::togglePlay);
        m_readyLayout->insertWidget(0, m_surface);
    }
}

// Runs at every change of the player, so beacons are sent only when playing differs from
// m_wasPlaying. m_started and m_endReported are never reset: changing the source neither sends a
// second "start" nor runs the end callback again.
void LessonVideo::onPlayerChanged()
{
    if (!m_player) {
        return;
    }
    const bool playing = m_player->value().playing;
    if (playing && !m_wasPlaying) {
        beacon(m_started ? QStringLiteral("seek") : QStringLiteral("start"));
        m_started = true;
        // Made at the first playback and kept through pauses; onBeaconTick drops the ticks that
        // come while nothing plays.
        if (!m_ticker) {
            m_ticker = m_driver.repeat([this] { onBeaconTick(); });
        }
    } else if (!playing && m_wasPlaying) {
        beacon(isAtEnd() ? QStringLiteral("ended") : QStringLiteral("pause"));
    }
    m_wasPlaying = playing;
    // Checked apart from the stop above, because isAtEnd can turn true while the video is still
    // playing. The callback must not delete this widget directly, as showState follows it.
    if (isAtEnd() && !m_endReported) {
        m_endReported = true;
        if (m_onEnd) {
            m_onEnd();
        }
    }
    showState();
}

void LessonVideo::onBeaconTick()
{
    if (m_player && m_player->value().playing) {
        beacon(QStringLiteral("tick"));
    }
}

void LessonVideo::beacon(const QString &event)
{
    if (!m_player) {
        return;
    }
    const VideoPlayerValue &value = m_player->value();
    const qint64 now = m_driver.now();
    // Whole seconds since the previous beacon, with the remainder dropped: a tick after 15,200 ms
    // reports 15. The clamp keeps the value from 0 to 60 for whatever clock the driver supplies.
    const qint64 watched = event == u"start"
        ? 0
        : std::clamp<qint64>((now - m_lastBeaconAt) / 1000, 0, lesson_video::kMaxWatchedSeconds);
    m_lastBeaconAt = now;
    m_driver.send({ event, value.positionMs / 1000, value.durationMs / 1000, watched });
}

// The last second already counts as the end, so a player that stops slightly short still finishes:
// of 600,000 ms, 599,000 is at the end and 598,999 is not, unless the player says it ended.
bool LessonVideo::isAtEnd() const
{
    if (!m_player) {
        return false;
    }
    const VideoPlayerValue &value = m_player->value();
    // A length still unknown is never at its end, whatever the player says.
    return value.durationMs > 0 && (value.ended || value.positionMs >= value.durationMs - 1000);
}

// Serves both the button and a tap on the surface. Before the player is initialized a press does
// nothing and is not remembered.
void LessonVideo::togglePlay()
{
    if (!m_player || !m_player->value().initialized) {
        return;
    }
    if (m_player->value().playing) {
        m_player->pause();
    } else {
        m_player->play();
    }
}

void LessonVideo::jump(qint64 ms)
{
    if (m_player && m_player->value().initialized) {
        m_player->seekTo(m_player->value().positionMs + ms);
    }
}

// Must be called after each change to m_failed or the player, since the three pages do not follow
// them by themselves.
void LessonVideo::showState()
{
    const Shown now = shown();
    m_loading->setVisible(now == Shown::loading);
    m_failedPanel->setVisible(now == Shown::failed);
    // Hidden when the link policy refuses the address, so the failed panel does not offer a button
    // that leads nowhere.
    m_watchInBrowser->setVisible(isOpenable(QUrl(m_source.url), LinkPolicy::web));
    m_ready->setVisible(now == Shown::ready);
    if (now == Shown::ready) {
        showControls();
    }
}

void LessonVideo::showControls()
{
    if (!m_player) {
        return;
    }
    const VideoPlayerValue &value = m_player->value();
    const bool playing = value.playing;
    m_playPause->setIcon(
        Icons::icon(playing ? u"pause" : u"play_arrow", ThemeColors::onPrimary, 26));
    m_playPause->setToolTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    m_playPause->setAccessibleName(m_playPause->toolTip());
    m_seek->setDuration(value.durationMs);
    m_seek->setPosition(value.positionMs);
    // The position is read back from the bar, not from the player, so that the text agrees with
    // what the bar shows.
    m_time->setText(formatLessonTime(m_seek->position() / 1000) + QStringLiteral(" / ")
        + formatLessonTime(value.durationMs / 1000));
}

// Runs at construction and for each reloaded lesson. The group is a child of the menu, and
// clearing the menu removes only actions, so it is deleted by hand or one would pile up per
// reload. Each action captures its own copy of the source, as m_lesson.sources may have changed
// before the click.
void LessonVideo::rebuildQualityMenu()
{
    m_qualityMenu->clear();
    delete m_qualityGroup;
    m_qualityGroup = new QActionGroup(m_qualityMenu);
    for (const VideoSource &source : m_lesson.sources) {
        QAction *action = m_qualityMenu->addAction(source.label);
        action->setCheckable(true);
        action->setData(source.url);
        m_qualityGroup->addAction(action);
        // Later: loading marks the menu, and the action must not go while it fires.
        // The one playing too: it loads again where it is.
        connect(
            action, &QAction::triggered, this, [this, source] { chooseSource(source); },
            Qt::QueuedConnection);
    }
    markQuality();
    m_quality->setVisible(m_lesson.sources.size() > 1);
}

// Entries are matched by address, not by label. load calls this right after setting m_source, so
// the mark moves to the new source while it is still loading.
void LessonVideo::markQuality()
{
    for (QAction *action : m_qualityMenu->actions()) {
        action->setChecked(action->data().toString() == m_source.url);
    }
}
