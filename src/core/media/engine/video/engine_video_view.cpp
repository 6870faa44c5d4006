/*
 * Shows one engine track at a time: each frameChanged() of the track schedules a repaint, and
 * paintEvent() then pulls whatever frame is newest, so frames arriving between two repaints are
 * skipped.
 */
#include "core/media/engine/video/engine_video_view.h"

#include "core/media/engine/video/engine_video_track.h"

#include <QPainter>

namespace media_engine {

EngineVideoView::EngineVideoView(QWidget *parent)
    : MediaVideoView(parent)
{
    // Without a frame the view paints nothing, so what lies behind it shows.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

EngineVideoView::~EngineVideoView()
{
    QObject::disconnect(m_frames);
}

void EngineVideoView::setTrack(std::shared_ptr<MediaVideoTrack> track)
{
    // A null track or one of another class casts to null, which clears the view.
    auto engineTrack = std::dynamic_pointer_cast<EngineVideoTrack>(std::move(track));
    if (engineTrack == m_track) {
        return;
    }
    QObject::disconnect(m_frames);
    m_track = std::move(engineTrack);
    if (m_track) {
        m_frames = connect(
            m_track.get(), &MediaVideoTrack::frameChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

void EngineVideoView::setFit(Fit fit)
{
    if (fit != m_fit) {
        m_fit = fit;
        update();
    }
}

QRectF EngineVideoView::targetRect(QSize frame, const QRect &area, Fit fit)
{
    if (frame.isEmpty() || area.isEmpty()) {
        return {};
    }
    // A 640x480 frame in a 320x320 area becomes 320x240 at y 40 when contained, and about 427x320
    // starting near x -53 when covering.
    const QSizeF scaled = QSizeF(frame).scaled(QSizeF(area.size()),
        fit == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRectF target(QPointF(), scaled);
    // QRectF keeps the half pixel of the centre that QRect::center() would round away.
    target.moveCenter(QRectF(area).center());
    return target;
}

void EngineVideoView::paintEvent(QPaintEvent *)
{
    if (!m_track || !m_track->hasFrame()) {
        return;
    }
    const QImage frame = m_track->frame();
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(targetRect(frame.size(), rect(), m_fit), frame);
}

} // namespace media_engine
