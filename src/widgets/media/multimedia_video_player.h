#pragma once

#include "widgets/media/video_player.h"

#include <QPointer>
#include <QVideoFrame>
#include <chrono>

class QMediaPlayer;
class QVideoWidget;

/// A VideoPlayer on Qt Multimedia: a media player with its sound output and a video widget.
/// Its value follows the player's many signals but changes once per turn of the event loop,
/// so a reader sees the end of the media and the stop that goes with it together.
class MultimediaVideoPlayer : public VideoPlayer
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kLoadLimit { 30 };

    explicit MultimediaVideoPlayer(QUrl source, QObject *parent = nullptr);
    ~MultimediaVideoPlayer() override;

    [[nodiscard]] const VideoPlayerValue &value() const override { return m_value; }
    QCoro::Task<> initialize() override;
    void play() override;
    void pause() override;
    [[nodiscard]] QWidget *view() override;
    [[nodiscard]] QImage lastFrame() const override;

protected:
    void seekWithin(qint64 ms) override;

private:
    void scheduleUpdate();
    void update();

    QMediaPlayer *m_media;
    QPointer<QVideoWidget> m_view;
    QVideoFrame m_lastFrame;
    /// The size of the last frame that had one: seeks and stops send empty frames, and the
    /// picture keeps its shape through them.
    QSize m_frameSize;
    VideoPlayerValue m_value;
    bool m_loaded = false;
    bool m_updateScheduled = false;
};
