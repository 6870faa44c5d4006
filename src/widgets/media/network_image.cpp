/*
 * Downloads pictures by address, keeps the decoded ones in memory within a byte budget, and paints
 * them in widgets that show a placeholder meanwhile. A widget calls request() on the shared cache,
 * which runs at most one download per address at a time; a finished reply emits settled(), and the
 * widgets showing that address repaint. The state of an address is not stored but derived from
 * three containers: held pictures, running downloads and recent failures. Painting takes its
 * scaled pixmaps from a second, application-wide pixmap cache.
 */
#include "widgets/media/network_image.h"

#include "core/config.h"
#include "core/http_transport.h"
#include "core/log.h"
#include "core/open_external.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QUrl>
#include <algorithm>

namespace network_image {
namespace {

constexpr std::chrono::milliseconds kTransferTimeout { 20000 };
// Pictures are shown as thumbnails and banners: a larger original is decoded smaller.
constexpr int kLongestEdge = 1600;

} // namespace
} // namespace network_image

// ---- NetworkImageCache --------------------------------------------------------------------

NetworkImageCache::NetworkImageCache(NetworkImageLimits limits, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
{
    // Costs are the byte sizes of decoded images, so pictures are dropped by the memory they use,
    // not by their number.
    m_images.setMaxCost(qsizetype(m_limits.cacheBytes));
}

NetworkImageCache &NetworkImageCache::instance()
{
    // The cache is a child of the application object and goes with it; the QPointer then turns
    // null, so a later call does not return a dangling reference.
    static QPointer<NetworkImageCache> cache;
    if (!cache) {
        cache = new NetworkImageCache(NetworkImageLimits {}, QCoreApplication::instance());
    }
    return *cache;
}

NetworkImageCache::State NetworkImageCache::request(const QString &url)
{
    // Only an idle address starts a download; one that is held, loading or lately failed just gets
    // its state back, which lets widgets call this repeatedly. An empty address stays idle.
    const State now = state(url);
    if (url.isEmpty() || now != State::idle) {
        return now;
    }
    // The address was idle, so an entry found here is a failure whose retry time has passed.
    m_failures.remove(url);
    const QUrl address(url);
    if (!isWebAddress(address)) {
        fail(url);
        return State::failed;
    }
    // Marked before fetch() is called, because the coroutine runs inside this call up to its first
    // suspension and may already remove the mark again.
    m_loading.insert(url);
    fetch(address, url);
    // Settled already when the network module cannot be loaded.
    return state(url);
}

// Both parameters are taken by value: the coroutine outlives the call to request(), and references
// would dangle after it suspends.
QCoro::Task<> NetworkImageCache::fetch(QUrl address, QString url)
{
    if (!m_transport) {
        // No credentials: the API's token never travels with a picture.
        m_transport = network_module::transport(HttpTransport::Cookies::kept, this);
    }
    HttpRequest request;
    request.method = "GET";
    request.url = std::move(address);
    request.headers = { { "User-Agent", AppConfig::userAgent().toUtf8() } };
    request.connectTimeout = network_image::kTransferTimeout;
    request.receiveTimeout = network_image::kTransferTimeout;
    request.mostBytes = m_limits.downloadBytes;
    const QPointer<NetworkImageCache> self(this);
    try {
        const HttpReply reply = co_await m_transport->send(std::move(request));
        // The cache may have been destroyed during the wait; its members are out of reach from
        // here on.
        if (!self) {
            co_return;
        }
        m_loading.remove(url);
        const QImage image = reply.isSuccess() ? decode(reply.body) : QImage();
        // A picture larger than the whole budget is refused by the cache: it fails like any
        // other.
        if (image.isNull() || !m_images.insert(url, new QImage(image), image.sizeInBytes())) {
            // A refused insert has already deleted the new image, since QCache takes ownership
            // either way.
            fail(url);
        }
        // Sent for success and failure alike, after the containers are up to date, so receivers
        // can read the new state straight away.
        Q_EMIT settled(url);
    } catch (...) {
        zLog() << "picture fetch failed";
    }
}

void NetworkImageCache::fail(const QString &url)
{
    // Expired entries are cleared whenever a failure is recorded, so addresses that failed long
    // ago do not pile up.
    m_failures.removeIf([this](QHash<QString, QElapsedTimer>::iterator it) {
        return std::chrono::milliseconds(it.value().elapsed()) >= m_limits.retryAfter;
    });
    QElapsedTimer since;
    since.start();
    m_failures.insert(url, since);
}

bool NetworkImageCache::failedLately(const QString &url) const
{
    const auto it = m_failures.constFind(url);
    return it != m_failures.constEnd()
        && std::chrono::milliseconds(it->elapsed()) < m_limits.retryAfter;
}

NetworkImageCache::State NetworkImageCache::state(const QString &url) const
{
    if (m_images.contains(url)) {
        return State::ready;
    }
    if (m_loading.contains(url)) {
        return State::loading;
    }
    // A failure older than retryAfter reads as idle, which lets the next request() try again.
    return failedLately(url) ? State::failed : State::idle;
}

QImage NetworkImageCache::image(const QString &url) const
{
    const QImage *held = m_images.object(url);
    return held ? *held : QImage();
}

QPixmap NetworkImageCache::covering(const QString &url, QSize size, qreal dpr)
{
    return scaled(url, size, dpr, u"cover", &NetworkImageCache::cover);
}

QPixmap NetworkImageCache::containing(const QString &url, QSize size, qreal dpr)
{
    return scaled(url, size, dpr, u"contain", &NetworkImageCache::contain);
}

QPixmap NetworkImageCache::scaled(
    const QString &url, QSize size, qreal dpr, QStringView kind, Scale scale)
{
    // Looked up even if the scaled pixmap is cached: the lookup marks the picture as recently
    // used, so pictures being painted are dropped last.
    const QImage source = image(url);
    if (source.isNull() || size.isEmpty()) {
        return {};
    }
    // The key uses physical pixels: 100x50 at a ratio of 2 becomes 200x100. The kind keeps cropped
    // and fitted pixmaps of the same size apart.
    const QSize target = (QSizeF(size) * dpr).toSize();
    const QString key = QStringLiteral("zelqa-image:") + kind.toString()
        + QStringLiteral(":%1x%2:").arg(target.width()).arg(target.height()) + url;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    pixmap = scale(source, size, dpr);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap NetworkImageCache::cover(const QImage &source, QSize size, qreal dpr)
{
    if (source.isNull() || size.isEmpty()) {
        return {};
    }
    const QSize target = (QSizeF(size) * dpr).toSize();
    const QImage scaled
        = source.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // A 400x200 picture for a 100x100 target is first scaled to 200x100, then loses 50 pixels on
    // the left and on the right.
    const QRect crop(
        QPoint((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2),
        target);
    QPixmap pixmap = QPixmap::fromImage(scaled.copy(crop));
    // Makes a 200x100 pixmap at a ratio of 2 count as 100x50 logical pixels.
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

QPixmap NetworkImageCache::contain(const QImage &source, QSize size, qreal dpr)
{
    if (source.isNull() || size.isEmpty()) {
        return {};
    }
    const QSize target = (QSizeF(size) * dpr).toSize();
    // Unlike cover(), the result can be smaller than the target: 400x200 for 100x100 gives 100x50,
    // which paintEvent() centres.
    QPixmap pixmap
        = QPixmap::fromImage(source.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

QImage NetworkImageCache::decode(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The reader refuses images whose pixels would pass its allocation limit.
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // This is the stored size, before any rotation is applied. The limit is a square, so swapped
    // sides do not change the result.
    const QSize size = reader.size();
    const int edge = network_image::kLongestEdge;
    if (size.isValid() && std::max(size.width(), size.height()) > edge) {
        // A 4000x3000 picture is read as 1600x1200. Smaller ones, and formats that cannot tell
        // their size in advance, are decoded as they are.
        reader.setScaledSize(size.scaled(edge, edge, Qt::KeepAspectRatio));
    }
    return reader.read();
}

// ---- NetworkImage -------------------------------------------------------------------------

NetworkImage::NetworkImage(const QString &url, QWidget *parent)
    : QWidget(parent)
{
    connect(&NetworkImageCache::instance(), &NetworkImageCache::settled, this,
        &NetworkImage::onSettled);
    setUrl(url);
}

void NetworkImage::setUrl(const QString &url)
{
    m_url = url;
    NetworkImageCache::instance().request(m_url);
    // An address that is already held or has lately failed sends no settled() signal, so its state
    // is applied here.
    applyState();
    update();
}

NetworkImage::State NetworkImage::state() const
{
    return NetworkImageCache::instance().state(m_url);
}

void NetworkImage::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void NetworkImage::setFit(Fit fit)
{
    m_fit = fit;
    update();
}

void NetworkImage::setPlaceholder(Placeholder placeholder)
{
    m_placeholder = std::move(placeholder);
    update();
}

void NetworkImage::setHiddenOnFailure(bool hidden)
{
    m_hiddenOnFailure = hidden;
    applyState();
}

void NetworkImage::onSettled(const QString &url)
{
    // The cache announces every settled address to all images, so each picks out its own.
    if (url == m_url) {
        applyState();
        update();
    }
}

void NetworkImage::applyState()
{
    const State now = state();
    if (m_hiddenOnFailure && now == State::failed) {
        hide();
    }
    Q_EMIT stateChanged(now);
}

void NetworkImage::paintEvent(QPaintEvent *)
{
    // A picture the cache let go (or a failure that expired) is asked for again when shown.
    if (!m_url.isEmpty() && state() == State::idle) {
        NetworkImageCache::instance().request(m_url);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    // The state is read afresh, as the request above may have changed it. A null pixmap, such as
    // for an empty widget, falls through to the placeholder.
    if (state() == State::ready) {
        NetworkImageCache &cache = NetworkImageCache::instance();
        const qreal dpr = devicePixelRatioF();
        if (m_fit == Fit::cover) {
            const QPixmap pixmap = cache.covering(m_url, size(), dpr);
            if (!pixmap.isNull()) {
                paintRounded(painter, area, pixmap, m_radius);
                return;
            }
        } else if (const QPixmap pixmap = cache.containing(m_url, size(), dpr); !pixmap.isNull()) {
            // The rectangle is the fitted picture's own, so the rounded corners sit on its edges
            // and not on those of the widget.
            QRectF shown(QPointF(), pixmap.deviceIndependentSize());
            shown.moveCenter(area.center());
            paintRounded(painter, shown, pixmap, m_radius);
            return;
        }
    }
    if (m_placeholder) {
        // The state is passed on so that a custom placeholder can tell loading from failure.
        m_placeholder(painter, area, state());
    } else {
        paintPlaceholder(painter, area, m_radius);
    }
}

void NetworkImage::paintRounded(
    QPainter &painter, const QRectF &rect, const QPixmap &pixmap, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(rect, radius, radius);
        painter.setClipPath(clip);
    }
    // The source rectangle is in the pixmap's physical pixels, which size() reports regardless of
    // its device pixel ratio. Logical sizes here would draw just a part of the picture on a dense
    // screen.
    painter.drawPixmap(rect, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    painter.restore();
}

void NetworkImage::paintPlaceholder(QPainter &painter, const QRectF &rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeColors::chip);
    painter.drawRoundedRect(rect, radius, radius);
    // Two fifths of the shorter side, held to 12..48: a 200x80 area gives 32, and a 20x20 one
    // gives 12 instead of 8.
    const int iconSize = int(std::clamp(std::min(rect.width(), rect.height()) * 0.4, 12.0, 48.0));
    const QPixmap icon = Icons::pixmap(u"image_outlined", ThemeColors::hint, iconSize,
        painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    if (!icon.isNull()) {
        const QSizeF iconArea(iconSize, iconSize);
        painter.drawPixmap(
            QRectF(rect.center() - QPointF(iconSize / 2.0, iconSize / 2.0), iconArea), icon,
            QRectF(QPointF(0, 0), icon.size()));
    }
    painter.restore();
}
