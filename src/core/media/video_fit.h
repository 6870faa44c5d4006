#pragma once

#include <QRect>

/// How a video fills an area: all of the picture inside it, or all of the area covered.
enum class VideoFit { Contain, Cover };

namespace video_fit {

/// Where a frame of `frame` size goes in `area`; a covering frame spills over the area's edges
/// (the painter clips it).
[[nodiscard]] QRectF targetRect(QSize frame, const QRect &area, VideoFit fit);

} // namespace video_fit
