/*
 * Turns an image file into a copy of bounded width on disk. prepare() decodes, shrinks, picks PNG
 * or JPEG and writes; the object it returns owns the temporary folder, so the file at path() lasts
 * only as long as that object.
 */
#include "core/scaled_picture.h"

#include "core/log.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QStringList>

std::unique_ptr<ScaledPicture> ScaledPicture::prepare(const QString &source, int maxWidth)
{
    // The reader keeps its allocation limit: a hostile file cannot claim the memory.
    QImageReader reader(source);
    // Applies the orientation stored in the file, so the width checked below is that of the
    // upright picture.
    reader.setAutoTransform(true);
    const bool isPng = reader.format() == "png";
    QImage image = reader.read();
    if (image.isNull()) {
        zLog() << "picture not readable: " << reader.errorString();
        return nullptr;
    }
    // Height follows in proportion: with maxWidth 1000, 4000 x 3000 becomes 1000 x 750, while a
    // picture 800 wide keeps its size.
    if (image.width() > maxWidth) {
        image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    }

    std::unique_ptr<ScaledPicture> picture(new ScaledPicture);
    if (!picture->m_dir.isValid()) {
        zLog() << "picture: no temporary folder";
        return nullptr;
    }
    // Drops only the last suffix: "a.b.webp" gives "a.b", and ".png" gives an empty base, hence
    // the fallback name.
    QString base = QFileInfo(source).completeBaseName();
    if (base.isEmpty()) {
        base = QStringLiteral("picture");
    }
    const QString suffix = isPng ? QStringLiteral(".png") : QStringLiteral(".jpg");
    picture->m_path = picture->m_dir.filePath(base + suffix);

    QImageWriter writer(picture->m_path, isPng ? "png" : "jpeg");
    if (!isPng) {
        writer.setQuality(kQuality);
        if (image.hasAlphaChannel()) {
            // JPEG has no transparency: lay the picture on white rather than black.
            QImage flat(image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            // The temporary painter ends with this statement, so drawing is finished before flat
            // is assigned.
            QPainter(&flat).drawImage(0, 0, image);
            image = flat;
        }
    }
    if (!writer.write(image)) {
        zLog() << "picture not written: " << writer.errorString();
        return nullptr;
    }
    picture->m_size = image.size();
    return picture;
}

QString ScaledPicture::nameFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    return QStringLiteral("Images (") + patterns.join(u' ') + QLatin1Char(')');
}

ScaledPicture::~ScaledPicture() = default;
