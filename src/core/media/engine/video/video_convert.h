#pragma once

#include "core/media/engine/convert/video_buffers.h"
#include "core/media/engine/ffi/ffi_handle.h"

namespace media_engine {

class FfiClient;

/// A frame the media library converted, readable while this lives.
struct ConvertedFrame
{
    FfiHandle buffer;
    FrameView view;
};

/// `frame` in `layout`, converted by the library (its converters beat QVideoFrame::toImage
/// by far). Throws MediaRoomError when the library cannot convert between the two.
[[nodiscard]] ConvertedFrame convertFrame(
    FfiClient *client, const FrameView &frame, PixelLayout layout);
/// A copy of `frame` as an image, for showing the user their own camera.
[[nodiscard]] QImage imageOfFrame(FfiClient *client, const FrameView &frame);

} // namespace media_engine
