/*
 * Checks that preparing a picture yields a private copy, no wider than asked, that lives as long
 * as the returned object. Each row writes a source image into a temporary directory, prepares it
 * and reads the copy back from disk.
 */
#include "core/scaled_picture.h"
#include "support/test_images.h"
#include "support/test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

class ScaledPictureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureIsScaledToTheWidthAsked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QSize>("size");

        // The height follows the width: 3200 to 1600 halves 1000 to 500. A source that is not PNG
        // is sent with the ending "jpg".
        QTest::newRow("wide photo")
            << "shot.jpeg" << QSize(3200, 1000) << 1600 << "shot.jpg" << QSize(1600, 500);
        QTest::newRow("png stays png")
            << "screen.png" << QSize(2000, 4000) << 1600 << "screen.png" << QSize(1600, 3200);
        // 800 is below the limit of 1600, so the size stays, yet the BMP still becomes a JPEG by
        // name.
        QTest::newRow("narrow stays as it is")
            << "small.bmp" << QSize(800, 600) << 1600 << "small.jpg" << QSize(800, 600);
        QTest::newRow("a wider limit")
            << "chat.jpg" << QSize(3600, 1800) << 1800 << "chat.jpg" << QSize(1800, 900);
    }

    void pictureIsScaledToTheWidthAsked()
    {
        QFETCH(QString, name);
        QFETCH(QSize, source);
        QFETCH(int, maxWidth);
        QFETCH(QString, sent);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = writeImage(dir, name, source.width(), source.height());
        QVERIFY(!path.isEmpty());
        // Declared outside the block so the path can still be checked once the picture is
        // destroyed.
        QString copy;
        {
            const auto picture = ScaledPicture::prepare(path, maxWidth);
            QVERIFY(picture);
            copy = picture->path();
            QCOMPARE(QFileInfo(copy).fileName(), sent);
            QCOMPARE(QImage(copy).size(), size);
            QCOMPARE(QFileInfo(copy).dir().entryList(QDir::Files).size(), 1);
        }
        QVERIFY(!QFile::exists(copy)); // the private copy goes with it
        QVERIFY(!ScaledPicture::prepare(dir.filePath(QStringLiteral("missing.png")), maxWidth));
    }
};

ZELQA_TEST(ScaledPictureTest);
#include "scaled_picture_test.moc"
