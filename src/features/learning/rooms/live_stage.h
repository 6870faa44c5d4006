#pragma once

#include "core/media/media_room.h"

#include <QPointer>
#include <QWidget>

class QLabel;

/// The live class's stage: one video scaled to fit, or a note while there is none.
class LiveStage : public QWidget
{
    Q_OBJECT

public:
    explicit LiveStage(QWidget *parent = nullptr);

    /// Makes the stage's video view with `room`, which must outlive it until detach().
    void attach(MediaRoom &room);
    void detach();
    void setTrack(std::shared_ptr<MediaVideoTrack> track);

    /// The video view while attached.
    [[nodiscard]] MediaVideoView *videoView() const { return m_video; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<MediaVideoView> m_video;
    QLabel *m_waiting;
};
