/*
 * Describes video frames and images to the media library by pointing at their pixels, and copies
 * the library's RGBA output back into a QImage. viewOfMappedFrame and viewOfImage build a
 * FrameView of plane pointers, which describeFrame writes into the protobuf message as plain
 * addresses. The pixel memory therefore has to stay in place for as long as the view or the
 * message is in use.
 */
#include "core/media/engine/convert/video_buffers.h"

#include <QVideoFrame>

#include "video_frame.pb.h"

namespace media_engine {

namespace video_buffers {

FrameView packed(PixelLayout layout, QSize size, const uchar *data, int stride)
{
    return FrameView { layout, size, { PlaneView { data, stride, stride * size.height() } } };
}

// `index` is Qt's plane number and `rows` the number of rows the library will read. The product is
// not compared with the mapped memory here; ifWhole does that.
PlaneView plane(const QVideoFrame &frame, int index, int rows)
{
    const int stride = frame.bytesPerLine(index);
    return PlaneView { frame.bits(index), stride, stride * rows };
}

/// The library reads every row of every plane: a frame whose memory holds less (Qt gives odd
/// heights of I420 one chroma row too few) must not reach it as it is.
std::optional<FrameView> ifWhole(const QVideoFrame &frame, FrameView view, QList<int> qtPlanes)
{
    for (qsizetype i = 0; i < view.planes.size(); ++i) {
        // `qtPlanes[i]` is the Qt plane behind plane i of the view, so both lists must run in the
        // same order. A 4x5 I420 frame needs 3 chroma rows; at a stride of 2 that is 6 bytes, and
        // a plane with only 4 mapped refuses the whole frame.
        if (view.planes[i].size > frame.mappedBytes(qtPlanes[i])) {
            return std::nullopt;
        }
    }
    return view;
}

} // namespace video_buffers

int libraryBufferType(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::Rgba:
        return livekit::proto::RGBA;
    case PixelLayout::Bgra:
        return livekit::proto::BGRA;
    case PixelLayout::Argb:
        return livekit::proto::ARGB;
    case PixelLayout::I420:
        return livekit::proto::I420;
    case PixelLayout::Nv12:
        return livekit::proto::NV12;
    }
    // Reached only by a value outside the enum.
    return livekit::proto::RGBA;
}

std::optional<FrameView> viewOfMappedFrame(const QVideoFrame &frame)
{
    const QSize size = frame.size();
    // The plane pointers are valid only while the frame is mapped, so the caller maps it first and
    // keeps it mapped while the view is in use.
    if (size.isEmpty() || !frame.isMapped()) {
        return std::nullopt;
    }
    // Rounded up, so that an odd last row keeps its chroma: 1080 gives 540, 5 gives 3.
    const int chromaRows = (size.height() + 1) / 2;
    using video_buffers::plane;
    switch (frame.pixelFormat()) {
        using video_buffers::ifWhole;
    // Formats are grouped by byte order alone: premultiplied colours and unused X bytes go to the
    // library as they are.
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return ifWhole(frame,
            FrameView { PixelLayout::Rgba, size, { plane(frame, 0, size.height()) } }, { 0 });
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return ifWhole(frame,
            FrameView { PixelLayout::Bgra, size, { plane(frame, 0, size.height()) } }, { 0 });
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return ifWhole(frame,
            FrameView { PixelLayout::Argb, size, { plane(frame, 0, size.height()) } }, { 0 });
    case QVideoFrameFormat::Format_YUV420P:
        return ifWhole(frame,
            FrameView { PixelLayout::I420, size,
                { plane(frame, 0, size.height()), plane(frame, 1, chromaRows),
                    plane(frame, 2, chromaRows) } },
            { 0, 1, 2 });
    case QVideoFrameFormat::Format_YV12:
        // The same planes with V before U.
        return ifWhole(frame,
            FrameView { PixelLayout::I420, size,
                { plane(frame, 0, size.height()), plane(frame, 2, chromaRows),
                    plane(frame, 1, chromaRows) } },
            { 0, 2, 1 });
    case QVideoFrameFormat::Format_NV12:
        return ifWhole(frame,
            FrameView { PixelLayout::Nv12, size,
                { plane(frame, 0, size.height()), plane(frame, 1, chromaRows) } },
            { 0, 1 });
    default:
        return std::nullopt;
    }
}

// The view points into `image`, which must outlive it unmodified. constBits() avoids the deep copy
// that bits() would make of a shared image.
FrameView viewOfImage(QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX8888:
        break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
        // 32-bit words 0xAARRGGBB: B, G, R, A in memory on a little-endian machine.
        return video_buffers::packed(
            QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PixelLayout::Bgra : PixelLayout::Argb,
            image.size(), image.constBits(), int(image.bytesPerLine()));
    default:
        // The conversion may move the pixels, so their address is taken only after it.
        image.convertTo(QImage::Format_RGBA8888);
        break;
    }
    return video_buffers::packed(
        PixelLayout::Rgba, image.size(), image.constBits(), int(image.bytesPerLine()));
}

void describeFrame(const FrameView &view, livekit::proto::VideoBufferInfo *info)
{
    info->set_type(livekit::proto::VideoBufferType(libraryBufferType(view.layout)));
    info->set_width(quint32(view.size.width()));
    info->set_height(quint32(view.size.height()));
    // value(0) gives a null address for a view without planes, where front() would be undefined.
    info->set_data_ptr(reinterpret_cast<quint64>(view.planes.value(0).data));
    // A packed frame is fully described by one address and stride; the others list a component for
    // each plane, in the view's order.
    if (view.planes.size() == 1) {
        info->set_stride(quint32(view.planes.front().stride));
        return;
    }
    for (const PlaneView &plane : view.planes) {
        auto *component = info->add_components();
        component->set_data_ptr(reinterpret_cast<quint64>(plane.data));
        component->set_stride(quint32(plane.stride));
        component->set_size(quint32(plane.size));
    }
}

QImage imageFromRgba(const uchar *data, QSize size, int stride)
{
    // A row needs 4 bytes a pixel, so a width of 640 asks for a stride of at least 2560.
    if (!data || size.isEmpty() || stride < size.width() * 4) {
        return {};
    }
    // This constructor only wraps the memory; copy() is what lets the result outlive the library's
    // buffer.
    return QImage(data, size.width(), size.height(), stride, QImage::Format_RGBX8888).copy();
}

QSize fitWithin(QSize size, QSize bound)
{
    if (size.isEmpty() || (size.width() <= bound.width() && size.height() <= bound.height())) {
        return size;
    }
    // 1920x1080 in 1280x1280 gives 1280x720. The lower limit keeps a thin picture from losing a
    // side: 4000x1 in 1000x1000 would scale to 1000x0 and becomes 1000x1.
    return size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace media_engine
