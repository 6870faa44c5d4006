#pragma once

#include <QImage>
#include <QList>
#include <QSize>

#include <optional>

class QVideoFrame;

namespace livekit::proto {
class VideoBufferInfo;
} // namespace livekit::proto

namespace media_engine {

/// The frame layouts the media library reads as they are; their names give the byte order in
/// memory.
enum class PixelLayout { Rgba, Bgra, Argb, I420, Nv12 };

struct PlaneView
{
    const uchar *data = nullptr;
    int stride = 0;
    int size = 0;
};

/// A frame as the library reads it, pointing into memory that the frame's owner keeps.
struct FrameView
{
    PixelLayout layout = PixelLayout::Rgba;
    QSize size;
    /// One for the packed layouts; Y, U, V for I420; Y and UV for NV12.
    QList<PlaneView> planes;
};

/// A mapped video frame as the library reads it; nothing for a layout it does not take (such a
/// frame goes through QVideoFrame::toImage and viewOfImage).
[[nodiscard]] std::optional<FrameView> viewOfMappedFrame(const QVideoFrame &frame);
/// An image as the library reads it; an image in another format is converted in place first.
[[nodiscard]] FrameView viewOfImage(QImage &image);
/// The library's number for `layout` (its VideoBufferType).
[[nodiscard]] int libraryBufferType(PixelLayout layout);
/// The library's description of the frame.
void describeFrame(const FrameView &view, livekit::proto::VideoBufferInfo *info);
/// A copy of a packed frame of the library (RGBA bytes, rows `stride` bytes apart).
[[nodiscard]] QImage imageFromRgba(const uchar *data, QSize size, int stride);
/// `size` scaled down to fit inside `bound` with its aspect kept; as it is when it fits.
[[nodiscard]] QSize fitWithin(QSize size, QSize bound);

} // namespace media_engine
