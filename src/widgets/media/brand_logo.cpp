#include "widgets/media/brand_logo.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

// The resources live in a static library: nothing would pull them into a program otherwise.
static void initResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

void openPicture(QImageReader &reader, int side = 0)
{
    initResources();
    // The smallest copy that has `side` pixels: decoding the full picture took 1 MB for each
    // size asked at start, and the heap kept what it had grown by.
    QString path = QString::fromLatin1(BrandLogo::kImagePath);
    for (const int copy : { 64, 128, 256 }) {
        if (side > 0 && side <= copy) {
            path = QStringLiteral(":/assets/icon/zelqa_icon_square_%1.png").arg(copy);
            break;
        }
    }
    // Named, with detection off: otherwise Qt's reader first loads every image-format plugin,
    // and the libraries behind them, to ask each whether it knows the file.
    reader.setFileName(path);
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
}

// The image scaled once per size and pixel ratio: several logos may be on screen.
QPixmap scaledImage(int side)
{
    const QString key = QStringLiteral("zelqa-brand-%1").arg(side);
    QPixmap scaled;
    if (QPixmapCache::find(key, &scaled)) {
        return scaled;
    }
    QImageReader reader;
    openPicture(reader, side);
    const QImage source = reader.read();
    if (source.isNull()) {
        return {};
    }
    scaled = QPixmap::fromImage(
        source.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    QPixmapCache::insert(key, scaled);
    return scaled;
}

// The window icon, decoded whenever a window is handed it: the window system keeps its own copy,
// so the full-size picture (1 MB decoded) is not held for the life of the process.
class BrandIconEngine final : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        QImageReader reader;
        openPicture(reader, size.isValid() ? qMax(size.width(), size.height()) : 0);
        if (size.isValid() && size != reader.size()) {
            reader.setScaledSize(reader.size().scaled(size, Qt::KeepAspectRatio));
        }
        return QPixmap::fromImage(reader.read());
    }

    // The usual icon sizes up to 256 px, not the picture's own 512: the window system is handed
    // every size offered, and the full one alone took 4 MB of buffers to convert and send.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QImageReader reader;
        openPicture(reader);
        const int largest = qMin(reader.size().width(), reader.size().height());
        QList<QSize> sizes;
        for (const int side : { 16, 24, 32, 48, 64, 128, 256 }) {
            if (side <= largest) {
                sizes.append(QSize(side, side));
            }
        }
        return sizes;
    }

    QIconEngine *clone() const override { return new BrandIconEngine; }

    QString key() const override { return QStringLiteral("ZelqaBrand"); }

    bool isNull() override { return false; }
};

} // namespace

QIcon BrandLogo::windowIcon()
{
    return QIcon(new BrandIconEngine);
}

QPixmap BrandLogo::image()
{
    QImageReader reader;
    openPicture(reader);
    return QPixmap::fromImage(reader.read());
}

BrandLogo::BrandLogo(int size, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_radius(radius)
{
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Zelqa"));
}

QSize BrandLogo::sizeHint() const
{
    return { m_size, m_size };
}

void BrandLogo::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    const int side = qRound(m_size * dpr);
    QPixmap image = scaledImage(side);
    if (image.isNull()) {
        return;
    }
    image.setDevicePixelRatio(dpr);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, m_size, m_size), m_radius, m_radius);
    painter.setClipPath(clip);
    // Centred: a picture that is not square loses its edges, not its proportions.
    const QSizeF shown = image.deviceIndependentSize();
    painter.drawPixmap(QPointF((m_size - shown.width()) / 2, (m_size - shown.height()) / 2), image);
}
