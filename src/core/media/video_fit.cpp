/*
 * Scales a frame to an area with its proportions kept, and centres it there.
 */
#include "core/media/video_fit.h"

namespace video_fit {

QRectF targetRect(QSize frame, const QRect &area, VideoFit fit)
{
    if (frame.isEmpty() || area.isEmpty()) {
        return {};
    }
    // A 1920x1080 frame in a 400x400 area becomes 400x225 for Contain, about 711x400 for Cover.
    const QSizeF scaled = QSizeF(frame).scaled(QSizeF(area.size()),
        fit == VideoFit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRectF target(QPointF(), scaled);
    target.moveCenter(QRectF(area).center());
    return target;
}

} // namespace video_fit
