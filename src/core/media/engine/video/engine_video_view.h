#pragma once

#include "core/media/media_room.h"

#include <QMetaObject>

namespace media_engine {

class EngineVideoTrack;

/// Paints the newest frame of an engine track, fitted inside or covering the view.
class EngineVideoView final : public MediaVideoView
{
    Q_OBJECT

public:
    explicit EngineVideoView(QWidget *parent = nullptr);
    ~EngineVideoView() override;

    void setTrack(std::shared_ptr<MediaVideoTrack> track) override;
    void setFit(Fit fit) override;

    /// Where a frame of `frame` size goes in `area`: inside it, or over all of it (the view
    /// clips what spills over).
    [[nodiscard]] static QRectF targetRect(QSize frame, const QRect &area, Fit fit);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<EngineVideoTrack> m_track;
    QMetaObject::Connection m_frames;
    Fit m_fit = Fit::Contain;
};

} // namespace media_engine
