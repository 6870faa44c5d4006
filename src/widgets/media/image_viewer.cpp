/*
 * Shows a picture that can be zoomed and panned inside a widget, and wraps that view in a titled
 * page. The state is a zoom factor relative to the fitted size plus a pan offset from the centred
 * position; imageRect() turns both into the painted rectangle. Wheel, pinch, double click and keys
 * go through zoomTo(), while dragging moves the pan directly. Both paths end in clampPan(), as
 * does a resize, because the room to pan depends on the zoom and the widget's size.
 */
#include "widgets/media/image_viewer.h"

#include "theme/theme_colors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

ZoomImageView::ZoomImageView(const QImage &image, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("Picture"));
}

void ZoomImageView::zoomTo(double zoom, QPointF anchor)
{
    zoom = std::clamp(zoom, 1.0, kMaxZoom);
    // Read before m_zoom changes: the corner and scale() both depend on it, and the anchor has to
    // be located in picture pixels under the old zoom.
    const QPointF topLeft = imageRect().topLeft();
    const double before = scale();
    const QPointF inImage = (anchor - topLeft) / before;
    m_zoom = zoom;
    const QSizeF shown = QSizeF(m_image.size()) * scale();
    const QPointF newTopLeft = anchor - inImage * scale();
    // Solves imageRect() backwards for the pan. A 400x400 picture in a 400x400 view zoomed from 1
    // to 2 at (100, 100) needs its corner at (-100, -100); centred it would be at (-200, -200), so
    // the pan is (100, 100).
    m_pan = newTopLeft - (QPointF(width(), height()) - QPointF(shown.width(), shown.height())) / 2;
    clampPan();
    update();
}

void ZoomImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(), m_image);
}

void ZoomImageView::resizeEvent(QResizeEvent *)
{
    clampPan();
}

void ZoomImageView::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    zoomTo(m_zoom * std::pow(1.25, steps), event->position());
    event->accept();
}

bool ZoomImageView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomTo(m_zoom * (1.0 + gesture->value()), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void ZoomImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_drag = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void ZoomImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag) {
        // m_drag holds the last position, not the start, so each move adds just its own distance.
        m_pan += event->position() - *m_drag;
        m_drag = event->position();
        clampPan();
        update();
    }
}

void ZoomImageView::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.reset();
    setCursor(Qt::OpenHandCursor);
}

void ZoomImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    zoomTo(m_zoom > 1.0 ? 1.0 : 2.5, event->position());
}

void ZoomImageView::keyPressEvent(QKeyEvent *event)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomTo(m_zoom * 1.25, centre);
        break;
    case Qt::Key_Minus:
        zoomTo(m_zoom / 1.25, centre);
        break;
    case Qt::Key_0:
        zoomTo(1.0, centre);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

double ZoomImageView::fitScale() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return 1.0;
    }
    // The 1.0 stops enlargement: 1600x600 in an 800x600 widget gives 0.5, while 200x100 stays at
    // 1.
    return std::min(
        { 1.0, double(width()) / m_image.width(), double(height()) / m_image.height() });
}

QRectF ZoomImageView::imageRect() const
{
    const QSizeF shown = QSizeF(m_image.size()) * scale();
    const QPointF topLeft
        = (QPointF(width(), height()) - QPointF(shown.width(), shown.height())) / 2 + m_pan;
    return { topLeft, shown };
}

void ZoomImageView::clampPan()
{
    const QSizeF shown = QSizeF(m_image.size()) * scale();
    // A picture shown 800 wide in a 400 wide widget may move 200 either way. A side that fits has
    // no spare, which pins its pan to 0 and keeps it centred.
    const double spareX = std::max(0.0, (shown.width() - width()) / 2);
    const double spareY = std::max(0.0, (shown.height() - height()) / 2);
    m_pan.setX(std::clamp(m_pan.x(), -spareX, spareX));
    m_pan.setY(std::clamp(m_pan.y(), -spareY, spareY));
}

ImageViewer::ImageViewer(const QImage &image, const QString &title, QWidget *parent)
    : DarkPage(title, parent)
    , m_image(image)
{
    if (m_image.isNull()) {
        auto *label = new QLabel(QStringLiteral("Image not available"), this);
        label->setObjectName(QStringLiteral("imageNotAvailable"));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(ThemeColors::withOpacity(ThemeColors::onPrimary, 0.7).name(QColor::HexArgb)));
        setBody(label);
        return;
    }
    m_view = new ZoomImageView(m_image, this);
    setBody(m_view);
    m_view->setFocus();
}

double ImageViewer::zoom() const
{
    return m_view ? m_view->zoom() : 1.0;
}
