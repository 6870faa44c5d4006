/*
 * Repaints the newest frame of a shared video track; the frame is fetched at paint time, so
 * several announcements before one paint cost a single draw.
 */
#include "widgets/media/media_video_view.h"

#include <QPainter>

MediaVideoView::MediaVideoView(QWidget *parent)
    : QWidget(parent)
{ }

void MediaVideoView::setTrack(std::shared_ptr<MediaVideoTrack> track)
{
    if (track == m_track) {
        return;
    }
    // A replaced track may live on through other holders of the shared pointer; without this it
    // would keep triggering repaints here.
    QObject::disconnect(m_frames);
    m_track = std::move(track);
    if (m_track) {
        m_frames = connect(
            m_track.get(), &MediaVideoTrack::frameChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

void MediaVideoView::setFit(Fit fit)
{
    if (fit != m_fit) {
        m_fit = fit;
        update();
    }
}

void MediaVideoView::paintEvent(QPaintEvent *)
{
    if (!m_track) {
        return;
    }
    const QImage frame = m_track->frame();
    if (frame.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(video_fit::targetRect(frame.size(), rect(), m_fit), frame);
}
