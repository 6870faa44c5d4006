/*
 * Paints an in-memory picture cropped into a rounded box that answers clicks, and separately opens
 * a picture in a zoomable dialog. Painting borrows the static crop and rounding helpers of the
 * network picture classes, so no download or cache lookup takes part. One optional ceiling decides
 * the height mode: once it is set, layouts ask for a height per width and the size hint uses the
 * same formula.
 */
#include "widgets/media/cover_picture.h"

#include "widgets/media/image_viewer.h"
#include "widgets/media/network_image.h"
#include "widgets/pages/window_fit.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal kCornerRadius = 8;

} // namespace

CoverPicture::CoverPicture(const QImage &image, std::function<void()> onClick, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
    , m_onClick(std::move(onClick))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CoverPicture::followWidth(int maxHeight)
{
    m_maxHeight = maxHeight;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    updateGeometry();
}

int CoverPicture::heightForWidth(int width) const
{
    if (!m_maxHeight || m_image.isNull() || m_image.width() <= 0) {
        return QWidget::heightForWidth(width);
    }
    // A 1600x900 picture at width 320 gives 320 * 900 / 1600 = 180; a ceiling of 150 holds it to
    // 150 and painting crops the rest. The lower bound of 1 keeps a very flat picture from
    // rounding down to no height.
    return qBound(1, width * m_image.height() / m_image.width(), *m_maxHeight);
}

QSize CoverPicture::sizeHint() const
{
    constexpr int kHintWidth = 320;
    return m_maxHeight ? QSize(kHintWidth, heightForWidth(kHintWidth)) : QWidget::sizeHint();
}

void CoverPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    NetworkImage::paintRounded(painter, QRectF(rect()),
        NetworkImageCache::cover(m_image, size(), devicePixelRatioF()), kCornerRadius);
}

void CoverPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && m_onClick) {
        m_onClick();
    }
}

QDialog *image_dialog::open(QWidget *over, const QImage &image, const QString &title)
{
    auto *dialog = new QDialog(over->window());
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ZoomImageView(image, dialog));
    const QSize room = over->window()->size() * 0.9;
    dialog->resize(room.expandedTo(QSize(320, 240)));
    // Centred over the window, whether or not a window manager places it.
    window_fit::fitDialog(dialog);
    dialog->open();
    return dialog;
}
