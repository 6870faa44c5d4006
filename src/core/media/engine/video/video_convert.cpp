/*
 * Converts frames between pixel layouts through the media library and makes images of them.
 * convertFrame() sends one request and returns a view whose planes point into the library's
 * buffer, kept by the handle beside it. imageOfFrame() skips the library where the pixels already
 * suit an image, and otherwise converts to RGBA, with ARGB taking a detour through I420.
 */
#include "core/media/engine/video/video_convert.h"

#include "core/media/engine/ffi/ffi_client.h"
#include "core/media/media_room.h"

#include "ffi.pb.h"

namespace media_engine {

namespace proto = livekit::proto;

namespace video_convert {

std::optional<PixelLayout> layoutOf(proto::VideoBufferType type)
{
    switch (type) {
    case proto::RGBA:
        return PixelLayout::Rgba;
    case proto::BGRA:
        return PixelLayout::Bgra;
    case proto::ARGB:
        return PixelLayout::Argb;
    case proto::I420:
        return PixelLayout::I420;
    case proto::NV12:
        return PixelLayout::Nv12;
    default:
        return std::nullopt;
    }
}

} // namespace video_convert

ConvertedFrame convertFrame(FfiClient *client, const FrameView &frame, PixelLayout layout)
{
    // Every layout of ours is a source the library converts from (not so ABGR, which it fails on).
    proto::FfiRequest request;
    auto *convert = request.mutable_video_convert();
    describeFrame(frame, convert->mutable_buffer());
    convert->set_dst_type(proto::VideoBufferType(libraryBufferType(layout)));
    const proto::FfiResponse response = client->request(request);
    const proto::VideoConvertResponse &converted = response.video_convert();
    if (!converted.has_buffer()) {
        throw MediaRoomError("The frame could not be converted: "
            + client->scrub(QString::fromStdString(converted.error())).toStdString());
    }
    ConvertedFrame result;
    // The plane pointers set below lead into this buffer, so the view must not be used after the
    // result is gone.
    result.buffer = FfiHandle(client, converted.buffer().handle().id());
    const proto::VideoBufferInfo &info = converted.buffer().info();
    // The layout the library reports wins over the requested one, which serves only when the
    // reported type has no counterpart here.
    result.view.layout = video_convert::layoutOf(info.type()).value_or(layout);
    result.view.size = QSize(int(info.width()), int(info.height()));
    if (info.components_size() > 0) {
        for (const auto &component : info.components()) {
            result.view.planes.append(
                PlaneView { reinterpret_cast<const uchar *>(component.data_ptr()),
                    int(component.stride()), int(component.size()) });
        }
    } else {
        // Without components the picture is one plane of four bytes per pixel: 640x480 with no
        // stride given has a stride of 2560 and a size of 1228800 bytes.
        const int stride = int(info.has_stride() ? info.stride() : info.width() * 4);
        result.view.planes.append(PlaneView { reinterpret_cast<const uchar *>(info.data_ptr()),
            stride, stride * int(info.height()) });
    }
    return result;
}

QImage imageOfFrame(FfiClient *client, const FrameView &frame)
{
    if (frame.planes.isEmpty()) {
        return {};
    }
    const PlaneView &packed = frame.planes.front();
    if (frame.layout == PixelLayout::Rgba) {
        return imageFromRgba(packed.data, frame.size, packed.stride);
    }
    // On a little-endian machine the bytes B, G, R, A read as one 0xAARRGGBB word, which is what
    // Format_RGB32 expects. That QImage only wraps the frame's memory, so copy() is needed for the
    // image to outlive it.
    if (frame.layout == PixelLayout::Bgra && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        return QImage(packed.data, frame.size.width(), frame.size.height(), packed.stride,
            QImage::Format_RGB32)
            .copy();
    }
    if (frame.layout == PixelLayout::Argb) {
        // The library turns ARGB into nothing but I420.
        const ConvertedFrame i420 = convertFrame(client, frame, PixelLayout::I420);
        // The I420 view comes back in here and takes the RGBA conversion below; the local keeps
        // its buffer alive meanwhile.
        return imageOfFrame(client, i420.view);
    }
    const ConvertedFrame rgba = convertFrame(client, frame, PixelLayout::Rgba);
    return imageFromRgba(
        rgba.view.planes.value(0).data, rgba.view.size, rgba.view.planes.value(0).stride);
}

} // namespace media_engine
