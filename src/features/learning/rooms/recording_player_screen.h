#pragma once

#include "models/member/learning.h"
#include "widgets/pages/dark_page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <memory>

class LearningMediaPanel;
class QVBoxLayout;
class SeekBar;
class Spinner;
class VideoPlayer;
class VideoSurface;

/// One recording of a live class, full-window on black: the video at its aspect ratio, a
/// click to play or pause, and a seek bar. When it cannot play here, the recording's address
/// goes to the browser instead. Reports nothing to the server.
class RecordingPlayerScreen : public DarkPage
{
    Q_OBJECT

public:
    enum class Shown { loading, failed, ready };

    /// `title` is the class's title.
    RecordingPlayerScreen(RoomRecording recording, const QString &title, QWidget *parent = nullptr);
    ~RecordingPlayerScreen() override;

    [[nodiscard]] Shown shown() const;
    [[nodiscard]] VideoPlayer *player() const { return m_player.get(); }
    [[nodiscard]] VideoSurface *surface() const { return m_surface; }

private:
    static QCoro::Task<> load(QPointer<RecordingPlayerScreen> self);
    void showState();
    void showReady();
    void followPlayer();

    RoomRecording m_recording;
    std::unique_ptr<VideoPlayer> m_player;
    bool m_failed = false;

    QVBoxLayout *m_layout;
    Spinner *m_spinner;
    LearningMediaPanel *m_failedPanel;
    QWidget *m_ready;
    VideoSurface *m_surface = nullptr;
    SeekBar *m_seek;
};
