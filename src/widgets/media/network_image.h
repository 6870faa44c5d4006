#pragma once

#include <QCache>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

class HttpTransport;
class QUrl;

/// How much the picture cache keeps and fetches.
struct NetworkImageLimits
{
    /// Decoded pictures kept, in bytes; the least recently used go first.
    qint64 cacheBytes = qint64(64) << 20;
    /// The most one picture may download; a larger one fails.
    qint64 downloadBytes = qint64(10) << 20;
    /// A failed address is asked for again once this has passed.
    std::chrono::milliseconds retryAfter { std::chrono::minutes(2) };
};

/// Images at addresses from replies (product pictures, avatars), fetched WITHOUT the API's
/// token through a transport of their own and kept per address within a byte budget;
/// a failure is remembered for a while. Only http and https addresses are fetched. UI thread
/// only.
class NetworkImageCache : public QObject
{
    Q_OBJECT

public:
    enum class State { idle, loading, ready, failed };

    /// The cache of the running application (made on first use, owned by the application).
    [[nodiscard]] static NetworkImageCache &instance();

    explicit NetworkImageCache(NetworkImageLimits limits, QObject *parent = nullptr);

    /// Starts loading `url` unless it is held, loading, or failed lately; returns its state now.
    State request(const QString &url);
    [[nodiscard]] State state(const QString &url) const;
    /// Null unless the image is ready.
    [[nodiscard]] QImage image(const QString &url) const;
    /// The bytes of the decoded pictures held.
    [[nodiscard]] qint64 heldBytes() const { return m_images.totalCost(); }
    /// The image scaled to cover `size` (logical pixels) and cropped to it, for `dpr`; null
    /// unless ready. Kept in the pixmap cache, so list rows may ask for it on every paint.
    [[nodiscard]] QPixmap covering(const QString &url, QSize size, qreal dpr);
    /// The whole image scaled to fit inside `size`, as covering() otherwise.
    [[nodiscard]] QPixmap containing(const QString &url, QSize size, qreal dpr);

    /// `source` scaled to cover `size` (logical pixels) for `dpr` and cropped to it, centred.
    [[nodiscard]] static QPixmap cover(const QImage &source, QSize size, qreal dpr);
    /// `source` whole, scaled to fit inside `size` (logical pixels) for `dpr`; its
    /// device-independent size is what it takes of `size`.
    [[nodiscard]] static QPixmap contain(const QImage &source, QSize size, qreal dpr);

    /// Decodes `bytes` through QImageReader under its allocation limit; null when it cannot.
    [[nodiscard]] static QImage decode(const QByteArray &bytes);

Q_SIGNALS:
    /// The image at `url` became ready or failed.
    void settled(const QString &url);

private:
    using Scale = QPixmap (*)(const QImage &, QSize, qreal);
    [[nodiscard]] QPixmap scaled(
        const QString &url, QSize size, qreal dpr, QStringView kind, Scale scale);
    QCoro::Task<> fetch(QUrl address, QString url);
    void fail(const QString &url);
    [[nodiscard]] bool failedLately(const QString &url) const;

    NetworkImageLimits m_limits;
    /// Made on the first fetch.
    HttpTransport *m_transport = nullptr;
    QCache<QString, QImage> m_images;
    QSet<QString> m_loading;
    /// When each address last failed.
    QHash<QString, QElapsedTimer> m_failures;
};

/// A picture from an address: the image scaled to fill the widget and cropped, or whole and
/// centred inside it (corners rounded on request), a placeholder while it loads or when it
/// cannot be loaded.
class NetworkImage : public QWidget
{
    Q_OBJECT

public:
    using State = NetworkImageCache::State;
    /// cover: fills the widget, cropped; contain: the whole picture, centred, the rest empty.
    enum class Fit { cover, contain };
    /// Paints the widget's place while there is no image to show.
    using Placeholder = std::function<void(QPainter &painter, const QRectF &rect, State state)>;

    explicit NetworkImage(const QString &url = {}, QWidget *parent = nullptr);

    void setUrl(const QString &url);
    [[nodiscard]] const QString &url() const { return m_url; }
    /// idle for an empty address.
    [[nodiscard]] State state() const;

    void setCornerRadius(qreal radius);
    void setFit(Fit fit);
    [[nodiscard]] Fit fit() const { return m_fit; }
    /// Replaces the default placeholder (a tinted box with a picture icon).
    void setPlaceholder(Placeholder placeholder);
    /// Hides the widget, so it takes no space, once its image cannot be loaded.
    void setHiddenOnFailure(bool hidden);

    /// Paints `pixmap` (from NetworkImageCache::covering) into `rect` with rounded corners.
    static void paintRounded(
        QPainter &painter, const QRectF &rect, const QPixmap &pixmap, qreal radius);
    /// The default placeholder.
    static void paintPlaceholder(QPainter &painter, const QRectF &rect, qreal radius);

Q_SIGNALS:
    void stateChanged(NetworkImage::State state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onSettled(const QString &url);
    void applyState();

    QString m_url;
    qreal m_radius = 0;
    Fit m_fit = Fit::cover;
    Placeholder m_placeholder;
    bool m_hiddenOnFailure = false;
};
