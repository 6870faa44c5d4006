#pragma once

#include "widgets/pages/dark_page.h"

#include <QImage>
#include <QWidget>
#include <optional>

/// A picture fitted to the widget (never enlarged) on black, panned by dragging and zoomed with
/// the wheel, a pinch, a double click or the + and - keys (0 fits it again), up to five times
/// its fitted size. A zoomed picture always covers its side of the widget. A page or a dialog
/// holds it.
class ZoomImageView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMaxZoom = 5.0;

    explicit ZoomImageView(const QImage &image, QWidget *parent = nullptr);

    [[nodiscard]] const QImage &image() const { return m_image; }
    /// 1 is the picture fitted to the widget.
    [[nodiscard]] double zoom() const { return m_zoom; }
    /// Zooms to `zoom` (held to 1..kMaxZoom), keeping the picture's point under `anchor` where
    /// it is.
    void zoomTo(double zoom, QPointF anchor);
    /// Where the picture is drawn, in the widget's coordinates.
    [[nodiscard]] QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] double fitScale() const;
    [[nodiscard]] double scale() const { return fitScale() * m_zoom; }
    void clampPan();

    QImage m_image;
    double m_zoom = 1.0;
    QPointF m_pan;
    std::optional<QPointF> m_drag;
};

/// A picture on a full-window black page under its title, in a ZoomImageView; a null picture
/// shows "Image not available".
class ImageViewer : public DarkPage
{
    Q_OBJECT

public:
    explicit ImageViewer(const QImage &image, const QString &title, QWidget *parent = nullptr);

    [[nodiscard]] const QImage &image() const { return m_image; }
    /// 1 is the picture fitted to the page.
    [[nodiscard]] double zoom() const;
    /// Null for a null picture.
    [[nodiscard]] ZoomImageView *view() const { return m_view; }

private:
    QImage m_image;
    ZoomImageView *m_view = nullptr;
};
