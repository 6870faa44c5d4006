#pragma once

#include "models/member/learning.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class LearningMediaPanel;
class QAbstractButton;
class QActionGroup;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;
class SeekBar;
class VideoPlayer;
class VideoSurface;

/// Whole seconds as the player shows them: "04:07" below an hour, "1:02:09" from one on.
[[nodiscard]] QString formatLessonTime(qint64 seconds);

/// A lesson's video with play and pause, ten-second jumps, a seek bar, the time and, when
/// the lesson has several sources, a quality menu; "Watch in browser" when it cannot play.
///
/// It tells the server how the member watches: "start" at the first playback, "seek" at each
/// resumption, "pause" or "ended" when playback stops, and "tick" at every beacon interval
/// while it plays. Time spent paused is not reported as watched.
class LessonVideo : public QWidget
{
    Q_OBJECT

public:
    /// One progress report, as it goes to the server.
    struct Beacon
    {
        QString event;
        /// Whole seconds.
        qint64 position = 0;
        /// Whole seconds; the server is not told below 1.
        qint64 duration = 0;
        qint64 watched = 0;

        friend bool operator==(const Beacon &, const Beacon &) = default;
    };

    /// Where the video reads the time, how it repeats its beacon and where beacons go; each
    /// one left empty is the standard one.
    struct Driver
    {
        /// Milliseconds on a clock that never goes back (the steady clock).
        std::function<qint64()> now;
        /// Calls `tick` at every beacon interval until the returned object is destroyed (a
        /// timer of 15 seconds).
        std::function<std::unique_ptr<QObject>(std::function<void()> tick)> repeat;
        /// Sends a beacon without waiting for it (the repository, failures dropped).
        std::function<void(const Beacon &)> send;
    };

    enum class Shown { loading, failed, ready };

    /// `onEnd` runs once, the first time playback reaches the end.
    LessonVideo(LessonDetail lesson, std::function<void()> onEnd, Driver driver = {},
        QWidget *parent = nullptr);
    ~LessonVideo() override;

    /// Follows a reloaded lesson: the quality menu offers its sources; the video goes on.
    void setLesson(const LessonDetail &lesson);
    /// Plays `source` from the current second, as the quality menu does.
    void chooseSource(const VideoSource &source);

    [[nodiscard]] Shown shown() const;
    [[nodiscard]] VideoPlayer *player() const { return m_player.get(); }
    [[nodiscard]] const VideoSource &source() const { return m_source; }
    /// Null while the lesson has only one source.
    [[nodiscard]] QToolButton *qualityButton() const;

private:
    static QCoro::Task<> load(QPointer<LessonVideo> self, VideoSource source, qint64 startSecond);
    void adopt(std::unique_ptr<VideoPlayer> player);
    void onPlayerChanged();
    void onBeaconTick();
    void beacon(const QString &event);
    [[nodiscard]] bool isAtEnd() const;
    void togglePlay();
    void jump(qint64 ms);
    void showState();
    void showControls();
    void rebuildQualityMenu();
    void markQuality();
    QWidget *buildReadyPage();

    LessonDetail m_lesson;
    std::function<void()> m_onEnd;
    Driver m_driver;

    std::unique_ptr<VideoPlayer> m_player;
    VideoSource m_source;
    quint64 m_loads = 0;
    bool m_failed = false;
    bool m_wasPlaying = false;
    bool m_started = false;
    bool m_endReported = false;
    qint64 m_lastBeaconAt = 0;
    std::unique_ptr<QObject> m_ticker;

    QVBoxLayout *m_layout;
    LearningMediaPanel *m_loading;
    LearningMediaPanel *m_failedPanel;
    QAbstractButton *m_watchInBrowser;
    QWidget *m_ready;
    QVBoxLayout *m_readyLayout;
    VideoSurface *m_surface = nullptr;
    SeekBar *m_seek;
    QToolButton *m_playPause;
    QLabel *m_time;
    QToolButton *m_quality;
    QMenu *m_qualityMenu;
    QActionGroup *m_qualityGroup = nullptr;
};
