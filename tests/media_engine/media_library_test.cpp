/*
 * Runs the engine's wrappers against the real media library on the local machine: its start and
 * disposal, a failing connection, video sources and pixel conversion. Synthetic frames with padded
 * rows and odd sizes go in, and the images read back are compared pixel by pixel. The slots share
 * one library client through FfiClient::shared, which is created again after a disposal. Counts of
 * live handles taken before and after an action show whether it left anything behind.
 */
#include "core/media/engine/convert/video_buffers.h"
#include "core/media/engine/ffi/ffi_client.h"
#include "core/media/engine/ffi/ffi_handle.h"
#include "core/media/engine/room/engine_room.h"
#include "core/media/engine/room/local_publication.h"
#include "core/media/engine/video/video_convert.h"
#include "media_engine/media_test_support.h"
#include "support/log_capture.h"
#include "support/test_registry.h"

#include <QTcpServer>
#include <QTest>

using namespace media_engine;
using media_test::follow;
using media_test::Outcome;

namespace {

/// A frame of one colour in memory of its own; the bytes between rows (the stride's padding)
/// hold another colour, which must never show.
struct SyntheticFrame
{
    // The planes of the view point into this array, so it must live as long as the view is used.
    // Writing to it while another copy shares its data would detach it and leave the view on the
    // old bytes.
    QByteArray memory;
    FrameView view;
};

QByteArray pattern(std::initializer_list<uchar> bytes)
{
    QByteArray out;
    for (const uchar byte : bytes) {
        out.append(char(byte));
    }
    return out;
}

/// `first`, `second`, `third` are R, G, B for the packed layouts and Y, U, V for the others.
SyntheticFrame syntheticFrame(
    PixelLayout layout, QSize size, int padding, uchar first, uchar second, uchar third)
{
    struct Plane
    {
        // Bytes from one row to the next, padding included.
        int stride;
        int rows;
        // Repeated along each row: four bytes for a packed pixel, two for an NV12 chroma pair, one
        // for a plane of a single component.
        QByteArray pattern;
    };
    // Chroma is rounded up so that an odd last column or row still has its sample: 5 x 3 needs 3 x
    // 2, and 1 x 1 needs 1 x 1.
    const int chromaWidth = (size.width() + 1) / 2;
    const int chromaRows = (size.height() + 1) / 2;
    QList<Plane> planes;
    switch (layout) {
    case PixelLayout::Rgba:
        planes = { { size.width() * 4 + padding, size.height(),
            pattern({ first, second, third, 255 }) } };
        break;
    case PixelLayout::Bgra:
        planes = { { size.width() * 4 + padding, size.height(),
            pattern({ third, second, first, 255 }) } };
        break;
    case PixelLayout::Argb:
        planes = { { size.width() * 4 + padding, size.height(),
            pattern({ 255, first, second, third }) } };
        break;
    case PixelLayout::I420:
        planes = { { size.width() + padding, size.height(), QByteArray(1, char(first)) },
            { chromaWidth + padding, chromaRows, QByteArray(1, char(second)) },
            { chromaWidth + padding, chromaRows, QByteArray(1, char(third)) } };
        break;
    case PixelLayout::Nv12:
        // U and V share the second plane, so a row is twice the chroma width: 7 pixels give 4
        // pairs, or 8 bytes, before the padding.
        planes = { { size.width() + padding, size.height(), QByteArray(1, char(first)) },
            { chromaWidth * 2 + padding, chromaRows, pattern({ second, third }) } };
        break;
    }
    SyntheticFrame frame;
    frame.view.layout = layout;
    frame.view.size = size;
    qsizetype total = 0;
    for (const Plane &plane : planes) {
        total += qsizetype(plane.stride) * plane.rows;
    }
    // Allocated once at its full size, before any plane pointer is taken, so the pointers stay
    // valid while later planes are written. The loops below overwrite the filler everywhere except
    // in the padding.
    frame.memory = QByteArray(total, char(0x17));
    qsizetype offset = 0;
    for (const Plane &plane : planes) {
        const int used = plane.stride - padding;
        for (int row = 0; row < plane.rows; ++row) {
            for (int at = 0; at < used; ++at) {
                frame.memory[offset + row * plane.stride + at]
                    = plane.pattern[at % plane.pattern.size()];
            }
        }
        frame.view.planes.append(
            PlaneView { reinterpret_cast<const uchar *>(frame.memory.constData()) + offset,
                plane.stride, plane.stride * plane.rows });
        offset += qsizetype(plane.stride) * plane.rows;
    }
    return frame;
}

QImage rgbaImage(FfiClient *client, const FrameView &view)
{
    return imageOfFrame(client, view);
}

// The largest gap in any one of red, green and blue; alpha is ignored. The loops follow the size
// of a, so b must be at least as large, and callers compare sizes beforehand where they can
// differ.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({ largest, std::abs(p.red() - q.red()),
                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue()) });
        }
    }
    return largest;
}

} // namespace

/// Against the real media library: no media server can run here, so this checks what the
/// library does on its own.
class MediaLibraryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsInitialisesAndDisposes()
    {
        // A QPointer turns null when its object is destroyed, which is how the test sees below
        // that disposal really deleted the client.
        QPointer<FfiClient> first = FfiClient::shared();
        QVERIFY(first);
        const int handles = FfiHandle::liveCount();
        {
            // The inner block ends the life of the source, so its handle must be gone before the
            // count is taken again and before the library is disposed of.
            LocalVideoSource source(first, QSize(64, 48), false);
            QVERIFY(source.handle() != 0);
            QCOMPARE(FfiHandle::liveCount(), handles + 1);
        }
        QCOMPARE(FfiHandle::liveCount(), handles);
        FfiClient::disposeShared();
        QVERIFY(!first);
        // A disposed library starts afresh on the next use.
        LocalVideoSource again(FfiClient::shared(), QSize(64, 48), false);
        QVERIFY(again.handle() != 0);
    }

    void connectingToAClosedPortFailsAndLeavesNoHandle()
    {
        // Listening and closing again yields a port that was free a moment ago, so the connection
        // should be refused without relying on a fixed number.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        const int handles = FfiHandle::liveCount();

        // Created before the room, so that lines logged from its construction onwards are
        // captured.
        LogCapture logs;
        EngineRoom room(EngineRoom::Options { {}, true });
        MediaConnectOptions options;
        // Each credential here, like the token and the URL query below, contains the word secret,
        // so one search of the log covers them all.
        options.iceServers
            = { { { "turn:127.0.0.1:3478" }, "ice-user-secret", "ice-pass-secret" } };
        Outcome outcome;
        auto connecting = follow(
            room.connectToRoom(QStringLiteral("ws://127.0.0.1:%1/?probe=query-secret").arg(port),
                "token-secret", options),
            &outcome);
        // The wait keeps the event loop running, which lets the outcome arrive, and gives up after
        // 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done, 60000);
        QVERIFY(outcome.error);
        QCOMPARE(media_test::failureOf(outcome), media_test::kConnectText);
        // Counted while the room still exists: the failed attempt itself must release its handles,
        // not the destructor of the room.
        QCOMPARE(FfiHandle::liveCount(), handles);
        QVERIFY(!room.localParticipant());
        const QString everything = logs.lines().join('\n');
        // The address has to appear, which shows that the attempt was logged at all. With an empty
        // log the search for secrets would pass without proving anything.
        QVERIFY(everything.contains(QStringLiteral("127.0.0.1:%1").arg(port)));
        QVERIFY2(!everything.contains("secret"), qPrintable(everything));
    }

    void aVideoSourceTakesOddSizesAndStrides_data()
    {
        QTest::addColumn<PixelLayout>("layout");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("padding");
        // A row is 5 * 4 = 20 bytes of pixels and 12 of padding, a stride of 32. Code that took
        // the width for the stride would read padding as pixels.
        QTest::newRow("RGBA 5x3, rows padded") << PixelLayout::Rgba << QSize(5, 3) << 12;
        QTest::newRow("BGRA 7x1, rows padded") << PixelLayout::Bgra << QSize(7, 1) << 4;
        QTest::newRow("ARGB 1x1, tight") << PixelLayout::Argb << QSize(1, 1) << 0;
        QTest::newRow("I420 5x3, rows padded") << PixelLayout::I420 << QSize(5, 3) << 3;
        QTest::newRow("I420 1x1, tight") << PixelLayout::I420 << QSize(1, 1) << 0;
        QTest::newRow("NV12 7x5, rows padded") << PixelLayout::Nv12 << QSize(7, 5) << 5;
        // Both sides are odd at a larger size, so the chroma planes are 321 x 181.
        QTest::newRow("I420 641x361, tight") << PixelLayout::I420 << QSize(641, 361) << 0;
    }

    void aVideoSourceTakesOddSizesAndStrides()
    {
        QFETCH(PixelLayout, layout);
        QFETCH(QSize, size);
        QFETCH(int, padding);
        FfiClient *client = FfiClient::shared();
        const SyntheticFrame frame = syntheticFrame(layout, size, padding, 180, 90, 40);

        LocalVideoSource source(client, size, false);
        // The same borrowed view is pushed twice with a later time. The pixel checks below read
        // from this view, not from the source.
        source.push(frame.view, 0);
        source.push(frame.view, 33'000);

        // Read back through the library: one colour everywhere, the padding nowhere.
        const QImage image = rgbaImage(client, frame.view);
        QCOMPARE(image.size(), size);
        // For I420 and NV12 the exact colour is not checked, just that every pixel equals the
        // first one; a stride mistake would bring in filler bytes and break that.
        const QColor expected = image.pixelColor(0, 0);
        if (layout == PixelLayout::Rgba || layout == PixelLayout::Bgra
            || layout == PixelLayout::Argb) {
            // ARGB is read back through I420, at a small loss.
            QImage colour(1, 1, QImage::Format_RGBA8888);
            colour.fill(QColor(180, 90, 40));
            QVERIFY(largestDifference(image.copy(0, 0, 1, 1), colour) <= 4);
        }
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                QCOMPARE(image.pixelColor(x, y), expected);
            }
        }
    }

    void rgbaToI420AndBackStaysClose()
    {
        FfiClient *client = FfiClient::shared();
        QImage original(33, 17, QImage::Format_RGBA8888);
        for (int y = 0; y < original.height(); ++y) {
            for (int x = 0; x < original.width(); ++x) {
                // The factors keep the channels in range, 32 * 7 = 224 and 16 * 15 = 240 at most.
                // The steps between neighbours are small because I420 shares one chroma sample
                // among 2 x 2 pixels, and sharp edges would lose far more.
                original.setPixelColor(x, y, QColor(x * 7, y * 15, 128));
            }
        }
        // RGBA8888 needs no conversion, so the original keeps its pixels and can be compared at
        // the end.
        const FrameView view = viewOfImage(original);
        const ConvertedFrame i420 = convertFrame(client, view, PixelLayout::I420);
        QCOMPARE(i420.view.layout, PixelLayout::I420);
        QCOMPARE(i420.view.planes.size(), 3);
        const QImage back = imageOfFrame(client, i420.view);
        QCOMPARE(back.size(), original.size());
        // The tolerance of 12 per channel allows for rounding and for the shared chroma; a failure
        // prints the gap that was found.
        QVERIFY2(largestDifference(original, back) <= 12,
            qPrintable(QString::number(largestDifference(original, back))));
    }
};

ZELQA_TEST(MediaLibraryTest);
#include "media_library_test.moc"
