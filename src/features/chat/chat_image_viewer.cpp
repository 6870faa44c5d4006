/*
 * Shows a decoded chat picture that can be zoomed and dragged, or a line of text when the bytes
 * cannot be decoded. Wheel, pinch, double click and keys all end in zoomTo(), while dragging moves
 * the pan directly; both then go through clampPan() and a repaint. Where the picture lands follows
 * from the fit scale, which comes from the widget's size, the zoom on top of it, and the pan,
 * measured from the centred position.
 */
#include "features/chat/chat_image_viewer.h"

#include "features/chat/chat_attachment.h"
#include "theme/theme_colors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

/// Paints the picture fitted to the widget (never enlarged), then scaled by the zoom and
/// moved by the pan; the pan is kept so that a zoomed picture always covers its side.
class ChatZoomView : public QWidget
{
public:
    ChatZoomView(const QImage &image, QWidget *parent) : QWidget(parent), m_image(image)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::OpenHandCursor);
        setAccessibleName(QStringLiteral("Picture"));
    }

    [[nodiscard]] double zoom() const { return m_zoom; }

    /// Zooms to `zoom`, keeping the picture's point under `anchor` where it is.
    void zoomTo(double zoom, QPointF anchor)
    {
        zoom = std::clamp(zoom, 1.0, ChatImageViewer::kMaxZoom);
        // Position and scale are read before m_zoom changes, because both depend on it. For a
        // 2000x1000 picture in a 1000x1000 view the fit is 0.5 and the top left (0, 250), so an
        // anchor at (250, 500) is picture point (500, 500). At zoom 2 the scale is 1, the new top
        // left (-250, 0) and the pan (250, 0).
        const QPointF topLeft = imageRect().topLeft();
        const double before = scale();
        const QPointF inImage = (anchor - topLeft) / before;
        m_zoom = zoom;
        const QSizeF shown = QSizeF(m_image.size()) * scale();
        const QPointF newTopLeft = anchor - inImage * scale();
        m_pan = newTopLeft - (QPointF(width(), height()) - QPointF(shown.width(), shown.height())) / 2;
        // Near an edge the limit wins over the anchor, so the point under the pointer can shift
        // when zooming out.
        clampPan();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageRect(), m_image);
    }

    // A new size changes the fit scale, and with it how far the picture may be moved.
    void resizeEvent(QResizeEvent *) override { clampPan(); }

    void wheelEvent(QWheelEvent *event) override
    {
        // A usual wheel notch is 120 units, so one notch zooms by 1.25; finer devices send parts
        // of a notch and get a matching part of the step.
        const double steps = event->angleDelta().y() / 120.0;
        zoomTo(m_zoom * std::pow(1.25, steps), event->position());
        event->accept();
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::NativeGesture) {
            auto *gesture = static_cast<QNativeGestureEvent *>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                // The gesture reports the change since its last event, so 0.1 means ten percent
                // larger.
                zoomTo(m_zoom * (1.0 + gesture->value()), gesture->position());
                return true;
            }
        }
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_drag = event->position();
            setCursor(Qt::ClosedHandCursor);
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_drag) {
            m_pan += event->position() - *m_drag;
            // The start point moves along with the pointer, so the next event adds just the new
            // distance.
            m_drag = event->position();
            clampPan();
            update();
        }
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        m_drag.reset();
        setCursor(Qt::OpenHandCursor);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        zoomTo(m_zoom > 1.0 ? 1.0 : 2.5, event->position());
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const QPointF centre(width() / 2.0, height() / 2.0);
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            // The keys have no pointer position, so they zoom about the middle of the view.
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

private:
    [[nodiscard]] double fitScale() const
    {
        // An empty picture or view would otherwise lead to a division by zero or a scale of zero,
        // by which zoomTo() divides.
        if (m_image.isNull() || width() <= 0 || height() <= 0) {
            return 1.0;
        }
        // The tighter side decides: 4000x3000 in 1000x600 gives 0.25 and 0.2, so 0.2 is used.
        return std::min({ 1.0, double(width()) / m_image.width(),
            double(height()) / m_image.height() });
    }
    [[nodiscard]] double scale() const { return fitScale() * m_zoom; }

    [[nodiscard]] QRectF imageRect() const
    {
        const QSizeF shown = QSizeF(m_image.size()) * scale();
        const QPointF topLeft
            = (QPointF(width(), height()) - QPointF(shown.width(), shown.height())) / 2 + m_pan;
        return { topLeft, shown };
    }

    void clampPan()
    {
        const QSizeF shown = QSizeF(m_image.size()) * scale();
        // Half of what sticks out on an axis is the furthest the picture may move from the centre.
        // A side that fits has nothing to spare, which holds it centred.
        const double spareX = std::max(0.0, (shown.width() - width()) / 2);
        const double spareY = std::max(0.0, (shown.height() - height()) / 2);
        m_pan.setX(std::clamp(m_pan.x(), -spareX, spareX));
        m_pan.setY(std::clamp(m_pan.y(), -spareY, spareY));
    }

    QImage m_image;
    double m_zoom = 1.0;
    QPointF m_pan;
    // The last pointer position of a running drag; empty when no drag is on.
    std::optional<QPointF> m_drag;
};

ChatImageViewer::ChatImageViewer(
    const QByteArray &bytes, const std::optional<QString> &fileName, QWidget *parent)
    : ChatDarkPage(fileName.value_or(QStringLiteral("Image")), parent),
      m_image(decodeChatImage(bytes))
{
    if (m_image.isNull()) {
        auto *label = new QLabel(QStringLiteral("Image not available"), this);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: %1;")
                                 .arg(ThemeColors::withOpacity(ThemeColors::onPrimary, 0.7)
                                          .name(QColor::HexArgb)));
        setBody(label);
        // m_view stays null here, and zoom() then answers 1.
        return;
    }
    m_view = new ChatZoomView(m_image, this);
    setBody(m_view);
    m_view->setFocus();
}

double ChatImageViewer::zoom() const
{
    return m_view ? m_view->zoom() : 1.0;
}
