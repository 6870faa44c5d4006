#pragma once

#include "core/media/media_room.h"

#include <QWidget>

class MediaVideoView;
class QLabel;

/// The live class's stage: one video scaled to fit, or a note while there is none.
class LiveStage : public QWidget
{
    Q_OBJECT

public:
    explicit LiveStage(QWidget *parent = nullptr);

    /// None shows the note.
    void setTrack(std::shared_ptr<MediaVideoTrack> track);

    [[nodiscard]] MediaVideoView *videoView() const { return m_video; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    MediaVideoView *m_video;
    QLabel *m_waiting;
};
