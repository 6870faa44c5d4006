/*
 * Checks the conversions that carry pictures and sound between Qt types and the layouts the media
 * library reads, without starting the library itself. The picture slots build frames or images
 * with known bytes and test the views, copies and target rectangles made from them. The sound
 * slots push raw bytes through the frame cutter and the sample converters and compare sizes and
 * values. Most cases are rows of a data table that Qt Test feeds to the slot of the same name, and
 * each run builds its own input, so the order of slots does not matter.
 */
#include "core/media/engine/convert/audio_frames.h"
#include "core/media/engine/convert/video_buffers.h"
#include "core/media/video_fit.h"
#include "media_engine/media_test_support.h"
#include "support/test_registry.h"

#include <QTest>
#include <QVideoFrame>

#include <cstring>

using namespace media_engine;

// QTest::addColumn takes a type only when the meta-type system knows it, and these enums serve as
// table columns below.
Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)
Q_DECLARE_METATYPE(QAudioFormat::SampleFormat)
Q_DECLARE_METATYPE(VideoFit)

namespace {

/// A frame of `format` whose plane p is filled with the byte p + 1.
QVideoFrame markedFrame(QVideoFrameFormat::PixelFormat format, QSize size)
{
    QVideoFrame frame(QVideoFrameFormat(size, format));
    frame.map(QVideoFrame::WriteOnly);
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
        // mappedBytes covers the padding at the end of rows as well, so the whole plane carries
        // its mark. Marks start at 1, which keeps a marked plane distinct from zeroed memory.
        std::memset(frame.bits(plane), plane + 1, size_t(frame.mappedBytes(plane)));
    }
    frame.unmap();
    // The frame is handed back still mapped for reading, because the view made from it points into
    // the mapped planes and the test reads through those pointers.
    frame.map(QVideoFrame::ReadOnly);
    return frame;
}

// The samples are laid down in the byte order of the machine, which is also how samplesOf reads
// them back.
QByteArray int16s(std::initializer_list<qint16> samples)
{
    QByteArray bytes;
    for (const qint16 sample : samples) {
        bytes.append(reinterpret_cast<const char *>(&sample), sizeof sample);
    }
    return bytes;
}

// Copying the bytes out avoids reading a qint16 through a pointer that may not be aligned for it.
// An odd last byte is dropped by the division.
QList<qint16> samplesOf(const QByteArray &bytes)
{
    QList<qint16> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

} // namespace

class FrameConvertersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row with readable set to false ends the test early, so its layout and its empty lists are
    // never compared.
    void mappedFramesAsTheLibraryReadsThem_data()
    {
        QTest::addColumn<QVideoFrameFormat::PixelFormat>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<PixelLayout>("layout");
        // Each plane's first byte, in the library's order (Y, U, V): which Qt plane it is.
        QTest::addColumn<QList<int>>("planeMarks");
        QTest::addColumn<QList<int>>("planeRows");

        // Five columns are odd but four rows are even, so each chroma plane has 4 / 2 = 2 rows.
        QTest::newRow("I420, odd width")
            << QVideoFrameFormat::Format_YUV420P << QSize(5, 4) << true << PixelLayout::I420
            << QList { 1, 2, 3 } << QList { 4, 2, 2 };
        // Qt keeps one chroma row too few for an odd height: the library would read past it.
        QTest::newRow("I420, odd height: through an image")
            << QVideoFrameFormat::Format_YUV420P << QSize(5, 3) << false << PixelLayout::I420
            << QList<int> {} << QList<int> {};
        // Qt's planes here are Y, V, U with marks 1, 2, 3. The library wants Y, U, V, so the marks
        // must come out as 1, 3, 2.
        QTest::newRow("YV12: V before U")
            << QVideoFrameFormat::Format_YV12 << QSize(6, 4) << true << PixelLayout::I420
            << QList { 1, 3, 2 } << QList { 4, 2, 2 };
        // Chroma rows are rounded up: 5 luma rows need (5 + 1) / 2 = 3 rows of interleaved U and
        // V.
        QTest::newRow("NV12, odd size") << QVideoFrameFormat::Format_NV12 << QSize(7, 5) << true
                                        << PixelLayout::Nv12 << QList { 1, 2 } << QList { 5, 3 };
        QTest::newRow("BGRA") << QVideoFrameFormat::Format_BGRA8888 << QSize(3, 2) << true
                              << PixelLayout::Bgra << QList { 1 } << QList { 2 };
        // The unused fourth byte sits where BGRA keeps alpha, so both formats share one layout.
        QTest::newRow("BGRX") << QVideoFrameFormat::Format_BGRX8888 << QSize(3, 2) << true
                              << PixelLayout::Bgra << QList { 1 } << QList { 2 };
        QTest::newRow("RGBA") << QVideoFrameFormat::Format_RGBA8888 << QSize(1, 1) << true
                              << PixelLayout::Rgba << QList { 1 } << QList { 1 };
        QTest::newRow("XRGB") << QVideoFrameFormat::Format_XRGB8888 << QSize(2, 9) << true
                              << PixelLayout::Argb << QList { 1 } << QList { 9 };
        QTest::newRow("ABGR: through an image")
            << QVideoFrameFormat::Format_ABGR8888 << QSize(2, 2) << false << PixelLayout::Rgba
            << QList<int> {} << QList<int> {};
        QTest::newRow("YUYV: through an image")
            << QVideoFrameFormat::Format_YUYV << QSize(4, 2) << false << PixelLayout::Rgba
            << QList<int> {} << QList<int> {};
    }

    void mappedFramesAsTheLibraryReadsThem()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        QFETCH(QSize, size);
        QFETCH(bool, readable);
        QFETCH(PixelLayout, layout);
        QFETCH(QList<int>, planeMarks);
        QFETCH(QList<int>, planeRows);

        const QVideoFrame frame = markedFrame(format, size);
        const std::optional<FrameView> view = viewOfMappedFrame(frame);
        // Compared before the early return, so a frame that should be readable but gives no view
        // fails here instead of passing unnoticed.
        QCOMPARE(view.has_value(), readable);
        if (!view) {
            return;
        }
        QCOMPARE(view->layout, layout);
        QCOMPARE(view->size, size);
        QCOMPARE(view->planes.size(), planeMarks.size());
        for (qsizetype i = 0; i < view->planes.size(); ++i) {
            const PlaneView &plane = view->planes[i];
            // The first byte tells which Qt plane the pointer leads to, so swapped chroma planes
            // are caught even though their sizes are equal.
            QCOMPARE(int(plane.data[0]), planeMarks[i]);
            QVERIFY(plane.stride > 0);
            // The size counts full strides, the padding of the last row included. That is why the
            // check against mappedBytes below matters: a wrong row count would reach past the
            // mapping.
            QCOMPARE(plane.size, plane.stride * planeRows[i]);
            // Each plane lies inside what Qt mapped.
            const int qtPlane = planeMarks[i] - 1;
            QVERIFY(plane.size <= frame.mappedBytes(qtPlane));
        }
    }

    // The afterwards column is the format of the caller's image once the view is made: viewOfImage
    // changes the image itself when the library has no layout for its format.
    void imagesAsTheLibraryReadsThem_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<PixelLayout>("layout");
        QTest::addColumn<QImage::Format>("afterwards");
        QTest::newRow("RGBA kept")
            << QImage::Format_RGBA8888 << PixelLayout::Rgba << QImage::Format_RGBA8888;
        QTest::newRow("ARGB32 read as BGRA")
            << QImage::Format_ARGB32 << PixelLayout::Bgra << QImage::Format_ARGB32;
        QTest::newRow("RGB32 read as BGRA")
            << QImage::Format_RGB32 << PixelLayout::Bgra << QImage::Format_RGB32;
        QTest::newRow("RGB888 converted")
            << QImage::Format_RGB888 << PixelLayout::Rgba << QImage::Format_RGBA8888;
        QTest::newRow("indexed converted")
            << QImage::Format_Indexed8 << PixelLayout::Rgba << QImage::Format_RGBA8888;
    }

    void imagesAsTheLibraryReadsThem()
    {
        QFETCH(QImage::Format, format);
        QFETCH(PixelLayout, layout);
        QFETCH(QImage::Format, afterwards);
        // Converting from RGB32 gives the indexed case its colour table, which an image created
        // directly as Indexed8 would lack.
        QImage image = QImage(7, 3, QImage::Format_RGB32).convertToFormat(format);
        image.fill(Qt::blue);
        const FrameView view = viewOfImage(image);
        QCOMPARE(view.layout, layout);
        QCOMPARE(image.format(), afterwards);
        QCOMPARE(view.planes.size(), 1);
        // The view borrows the pixels of the image and owns none. After a conversion it must point
        // into the converted image, so the image has to outlive the view and stay unmodified while
        // it is used.
        QCOMPARE(view.planes[0].data, image.constBits());
        QCOMPARE(view.planes[0].stride, int(image.bytesPerLine()));
        QCOMPARE(view.size, QSize(7, 3));
    }

    void remoteFramesAreCopiedRowByRow()
    {
        // Two rows of 3 grey pixels, 16 bytes apart, the last one red; the 4 bytes between rows
        // never show.
        QByteArray bytes(32, char(0));
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < 3; ++x) {
                const uchar grey[4] = { 0x55, 0x55, 0x55, 255 };
                std::memcpy(bytes.data() + row * 16 + x * 4, grey, 4);
            }
        }
        const uchar red[4] = { 255, 0, 0, 255 };
        // Row 1 starts at byte 16 and pixel 2 lies 2 * 4 = 8 bytes further, so red lands at byte
        // 24, the last pixel of the picture.
        std::memcpy(bytes.data() + 16 + 8, red, 4);
        const QImage image
            = imageFromRgba(reinterpret_cast<const uchar *>(bytes.constData()), QSize(3, 2), 16);
        // Wiping the source before looking at the image proves that the pixels were copied. An
        // image that merely wrapped the buffer would now read as zeros.
        bytes.fill(0);
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(image.pixelColor(2, 1), QColor(Qt::red));
        QCOMPARE(image.pixelColor(0, 1), QColor(0x55, 0x55, 0x55));
        // Rows narrower than the frame claims are refused, not read past.
        QVERIFY(imageFromRgba(reinterpret_cast<const uchar *>(bytes.constData()), QSize(5, 2), 16)
                    .isNull());
    }

    void screenFramesFitWithin_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("fitted");
        // Frames inside the 1920 x 1080 bound are not enlarged.
        QTest::newRow("smaller stays") << QSize(1280, 720) << QSize(1280, 720);
        QTest::newRow("exact stays") << QSize(1920, 1080) << QSize(1920, 1080);
        QTest::newRow("4K halves") << QSize(3840, 2160) << QSize(1920, 1080);
        // Height sets the scale: 1080 / 2560 = 0.421875, and 1440 times that is 607.5, which is
        // cut down to 607.
        QTest::newRow("tall, bounded by height") << QSize(1440, 2560) << QSize(607, 1080);
        // Width sets the scale: 1920 / 5120 = 0.375, and 1440 * 0.375 = 540.
        QTest::newRow("wide, bounded by width") << QSize(5120, 1440) << QSize(1920, 540);
    }

    void screenFramesFitWithin()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, fitted);
        QCOMPARE(fitWithin(size, QSize(1920, 1080)), fitted);
    }

    void videoFitsOrCovers_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<VideoFit>("fit");
        QTest::addColumn<QRectF>("target");
        // The area is 200 x 100. Contain takes the smaller scale, 200 / 400 = 0.5, giving 200 x 50
        // and a top edge at (100 - 50) / 2 = 25.
        QTest::newRow("wide frame fits: bars above and below")
            << QSize(400, 100) << VideoFit::Contain << QRectF(0, 25, 200, 50);
        // Cover takes the larger scale, here 1, so the width stays 400 and the left edge is (200 -
        // 400) / 2 = -100. A negative origin means that part is cut off.
        QTest::newRow("wide frame covers: sides cut")
            << QSize(400, 100) << VideoFit::Cover << QRectF(-100, 0, 400, 100);
        QTest::newRow("tall frame fits: bars at the sides")
            << QSize(50, 100) << VideoFit::Contain << QRectF(75, 0, 50, 100);
        // The larger scale is 200 / 50 = 4, so the height becomes 400 and the top edge (100 - 400)
        // / 2 = -150.
        QTest::newRow("tall frame covers: top and bottom cut")
            << QSize(50, 100) << VideoFit::Cover << QRectF(0, -150, 200, 400);
    }

    void videoFitsOrCovers()
    {
        QFETCH(QSize, frame);
        QFETCH(VideoFit, fit);
        QFETCH(QRectF, target);
        QCOMPARE(video_fit::targetRect(frame, QRect(0, 0, 200, 100), fit), target);
    }

    // Chunks are sizes in bytes of the input format, pushed in order; frames is the total number
    // of frames expected from all pushes together.
    void capturedSoundBecomesTenMillisecondFrames_data()
    {
        QTest::addColumn<QAudioFormat::SampleFormat>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<int>("frames");
        // 48 kHz mono 16-bit: 960 bytes a frame.
        QTest::newRow("one frame exactly")
            << QAudioFormat::Int16 << 48000 << 1 << QList { 960 } << 1;
        // 1440 bytes hold one frame and leave 480, which the next 480 complete to a second frame.
        QTest::newRow("a frame and a half, then the rest")
            << QAudioFormat::Int16 << 48000 << 1 << QList { 1440, 480 } << 2;
        // 481 is odd, so the first push ends in the middle of a 16-bit sample; the lone byte must
        // wait for its other half.
        QTest::newRow("split inside a sample")
            << QAudioFormat::Int16 << 48000 << 1 << QList { 481, 479 } << 1;
        // A frame takes 480 samples * 2 channels * 4 bytes = 3840 bytes, and 30 * 256 = 7680 bytes
        // make two.
        QTest::newRow("stereo float, in small pieces")
            << QAudioFormat::Float << 48000 << 2 << QList<int>(30, 256) << 2;
        QTest::newRow("44.1 kHz stereo: 441 samples a channel")
            << QAudioFormat::Int16 << 44100 << 2 << QList { 1764 * 3 } << 3;
        // A frame needs 160 one-byte samples, so 159 give nothing.
        QTest::newRow("8-bit, short of a frame")
            << QAudioFormat::UInt8 << 16000 << 1 << QList { 159 } << 0;
        QTest::newRow("32-bit, one frame")
            << QAudioFormat::Int32 << 16000 << 1 << QList { 640 } << 1;
    }

    void capturedSoundBecomesTenMillisecondFrames()
    {
        QFETCH(QAudioFormat::SampleFormat, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(QList<int>, chunks);
        QFETCH(int, frames);
        QAudioFormat input;
        input.setSampleFormat(format);
        input.setSampleRate(rate);
        input.setChannelCount(channels);
        // One cutter takes all chunks of a row, since the remainder of one push has to be there
        // for the next.
        AudioFrameCutter cutter(input);
        QList<QByteArray> out;
        for (const int chunk : chunks) {
            out += cutter.push(QByteArray(chunk, char(0)));
        }
        QCOMPARE(out.size(), frames);
        for (const QByteArray &frame : out) {
            // Frames come out as 16-bit samples whatever the input format. The 32-bit row puts in
            // 640 bytes and gets 16000 / 100 * 1 * 2 = 320 back.
            QCOMPARE(frame.size(), rate / 100 * channels * 2);
        }
    }

    void samplesConvertToAndFrom16Bits_data()
    {
        QTest::addColumn<QAudioFormat::SampleFormat>("format");
        QTest::addColumn<QList<qint16>>("roundTrip");
        // All values but 32767 are multiples of 256 and so survive the 8-bit trip unchanged; 32767
        // has the high byte 127 and comes back as 127 * 256 = 32512.
        const QList<qint16> samples { 0, 256, -256, 32767, -32768 };
        QTest::newRow("16-bit as is") << QAudioFormat::Int16 << samples;
        QTest::newRow("32-bit") << QAudioFormat::Int32 << samples;
        QTest::newRow("float") << QAudioFormat::Float << samples;
        // 8 bits keep the high byte only.
        QTest::newRow("8-bit") << QAudioFormat::UInt8
                               << QList<qint16> { 0, 256, -256, 32512, -32768 };
    }

    void samplesConvertToAndFrom16Bits()
    {
        QFETCH(QAudioFormat::SampleFormat, format);
        QFETCH(QList<qint16>, roundTrip);
        const QByteArray original = int16s({ 0, 256, -256, 32767, -32768 });
        const QByteArray converted = fromInt16Samples(original, format);
        // Used just to ask Qt for the width of one sample, so the five samples must fill 5, 10 or
        // 20 bytes depending on the format.
        QAudioFormat probe;
        probe.setSampleFormat(format);
        QCOMPARE(converted.size(), 5 * probe.bytesPerSample());
        QCOMPARE(samplesOf(toInt16Samples(converted, format)), roundTrip);
    }

    void floatSamplesBeyondFullScaleAreClipped()
    {
        // Two values lie outside -1 to 1 and must stop at the 16-bit limits rather than wrap round
        // to the opposite sign; 0.5 shows that values in range are still scaled.
        const float loud[] = { 1.5f, -2.0f, 0.5f };
        const QByteArray bytes(reinterpret_cast<const char *>(loud), sizeof loud);
        QCOMPARE(samplesOf(toInt16Samples(bytes, QAudioFormat::Float)),
            (QList<qint16> { 32767, -32768, 16384 }));
    }
};

// The generated moc file is included after the class because Q_OBJECT is used in a source file,
// not a header.
ZELQA_TEST(FrameConvertersTest);
#include "frame_converters_test.moc"
