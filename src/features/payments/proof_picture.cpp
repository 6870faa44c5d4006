/*
 * Turns a chosen picture into the copy to upload: read, turn upright, narrow, then write under the
 * source's base name. Any failing step is logged and gives null, and the half-made object takes
 * its temporary folder with it.
 */
#include "features/payments/proof_picture.h"

#include "core/log.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

std::unique_ptr<ProofPicture> ProofPicture::prepare(const QString &source)
{
    // The reader keeps its allocation limit: a hostile file cannot claim the memory.
    QImageReader reader(source);
    // Applies the stored rotation while reading, so the width tested below is that of the upright
    // picture.
    reader.setAutoTransform(true);
    const bool isPng = reader.format() == "png";
    QImage image = reader.read();
    if (image.isNull()) {
        zLog() << "proof picture not readable: " << reader.errorString();
        return nullptr;
    }
    // 3200 by 2400 becomes 1600 by 1200; a narrower picture is not enlarged.
    if (image.width() > kMaxWidth) {
        image = image.scaledToWidth(kMaxWidth, Qt::SmoothTransformation);
    }

    std::unique_ptr<ProofPicture> picture(new ProofPicture);
    if (!picture->m_dir.isValid()) {
        zLog() << "proof picture: no temporary folder";
        return nullptr;
    }
    // "shot.1.webp" gives "shot.1"; a file called just ".png" has no base name and takes the
    // fallback.
    QString base = QFileInfo(source).completeBaseName();
    if (base.isEmpty()) {
        base = QStringLiteral("payment-proof");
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
            QPainter(&flat).drawImage(0, 0, image);
            image = flat;
        }
    }
    if (!writer.write(image)) {
        zLog() << "proof picture not written: " << writer.errorString();
        return nullptr;
    }
    picture->m_size = image.size();
    return picture;
}

ProofPicture::~ProofPicture() = default;
