#include "support/test_registry.h"
#include "widgets/media/brand_logo.h"

#include <QFile>
#include <QTest>

namespace brand_logo_test {

bool imagePluginsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace brand_logo_test

class BrandLogoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The picture is read at every start: Qt's reader must not load its image-format plugins
    // (and their libraries) to find out what a PNG is.
    void readsThePictureWithoutImagePlugins()
    {
        if (brand_logo_test::imagePluginsMapped()) {
            QSKIP("an earlier test in this process loaded the image plugins");
        }
        const QPixmap picture = BrandLogo::image();
        const QPixmap icon = BrandLogo::windowIcon().pixmap(QSize(48, 48));
        QCOMPARE(picture.size(), QSize(512, 512));
        QCOMPARE(icon.size(), QSize(48, 48));
        QVERIFY(!brand_logo_test::imagePluginsMapped());
    }

    // The window system is offered the usual icon sizes up to 256 px (not the full picture,
    // which cost megabytes at every start), each the same picture scaled down.
    void windowIconIsThePicture()
    {
        const QIcon icon = BrandLogo::windowIcon();
        const QList<QSize> offered { QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48),
            QSize(64, 64), QSize(128, 128), QSize(256, 256) };
        QCOMPARE(icon.availableSizes(), offered);
        const QImage full = BrandLogo::image().toImage();
        QCOMPARE(icon.pixmap(QSize(512, 512)).toImage(), full);
        // Each size is read from its own smaller copy of the picture; all are the picture.
        for (const int side : { 24, 64, 128, 256 }) {
            const QImage small = icon.pixmap(QSize(side, side)).toImage();
            const QImage expected
                = full.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QCOMPARE(small.size(), expected.size());
            for (const QPoint at : { QPoint(10, 10), QPoint(32, 32), QPoint(50, 40) }) {
                const QPoint scaledAt = at * side / 64;
                const QColor got = small.pixelColor(scaledAt);
                const QColor want = expected.pixelColor(scaledAt);
                QVERIFY2(qAbs(got.red() - want.red()) + qAbs(got.green() - want.green())
                            + qAbs(got.blue() - want.blue()) + qAbs(got.alpha() - want.alpha())
                        <= 16,
                    qPrintable(QString::number(side) + QStringLiteral(": ")
                        + got.name(QColor::HexArgb) + QStringLiteral(" against ")
                        + want.name(QColor::HexArgb)));
            }
        }
    }
};

ZELQA_TEST(BrandLogoTest);
#include "brand_logo_test.moc"
