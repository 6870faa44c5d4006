#pragma once

#include "core/media/media_room.h"
#include "core/media/video_fit.h"

#include <QMetaObject>
#include <QWidget>

#include <memory>

/// Paints the newest frame of a video track, fitted inside the view or covering it; repaints
/// whenever the track has a new frame. Without a track or a frame it paints nothing, so what
/// lies behind it shows.
class MediaVideoView : public QWidget
{
    Q_OBJECT

public:
    using Fit = VideoFit;

    explicit MediaVideoView(QWidget *parent = nullptr);

    void setTrack(std::shared_ptr<MediaVideoTrack> track);
    void setFit(Fit fit);
    [[nodiscard]] const std::shared_ptr<MediaVideoTrack> &track() const { return m_track; }
    [[nodiscard]] Fit fit() const { return m_fit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<MediaVideoTrack> m_track;
    QMetaObject::Connection m_frames;
    Fit m_fit = Fit::Contain;
};
