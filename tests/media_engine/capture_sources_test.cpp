/*
 * Checks that every screen is listed once with a title, a fitting thumbnail and an id that can be
 * grabbed, and that ids naming no source give a null image.
 */
#include "core/media/engine/capture/capture_sources.h"
#include "support/test_registry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace media_engine;

class CaptureSourcesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheScreensWithThumbnails()
    {
        const QList<CaptureSource> sources = listCaptureSources(QSize(240, 135));
        QCOMPARE(sources.size(), QGuiApplication::screens().size());
        for (const CaptureSource &source : sources) {
            QVERIFY(source.id.startsWith("screen:"));
            QVERIFY(!source.title.isEmpty());
            QVERIFY(!source.thumbnail.isNull());
            // The size asked for is an upper bound, so a screen of another shape may give a
            // smaller thumbnail.
            QVERIFY(source.thumbnail.width() <= 240 && source.thumbnail.height() <= 135);
            QVERIFY(!grabCaptureSource(source.id).isNull());
        }
        QVERIFY(grabCaptureSource("screen:no such screen").isNull());
        QVERIFY(grabCaptureSource("window:0").isNull());
        QVERIFY(grabCaptureSource("elsewhere").isNull());
    }
};

ZELQA_TEST(CaptureSourcesTest);
#include "capture_sources_test.moc"
