/*
 * Shows a branding image below its caption in a box of fixed size, with an icon where there is no
 * picture to show. Box paints the background and border, the NetworkImage inside it draws the
 * picture, and the placeholder function draws the icon according to the address and the load
 * state. placeholderIcon() makes the same choice again for callers, so both must change together.
 */
#include "features/admin/system/brand_preview.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/media/network_image.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace brand_preview {

constexpr qreal kRadius = 10;
constexpr int kIcon = 26;

/// The box around the picture: light grey, a thin border, the picture cut to its corners.
class Box : public QWidget
{
public:
    explicit Box(QWidget *image)
        : QWidget(nullptr)
    {
        setFixedSize(BrandPreview::kSide, BrandPreview::kSide);
        auto *layout = new QVBoxLayout(this);
        // Leaves the border free: the picture gets 64 - 2 = 62 pixels each way.
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(image);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemeColors::outlineVariant, 1));
        painter.setBrush(ThemeColors::chip);
        // A pen 1 wide is centred on its path. Moved in by half a pixel, the path runs from 0.5 to
        // 63.5 and the line fills exactly the outermost pixels, without blur or a cut edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
};

} // namespace brand_preview

BrandPreview::BrandPreview(
    const QString &caption, const std::optional<QString> &url, QWidget *parent)
    : QWidget(parent)
    , m_image(new NetworkImage(url.value_or(QString())))
{
    m_image->setFit(NetworkImage::Fit::contain);
    // The picture lies 1 pixel inside the box, so a radius of 10 - 1 = 9 keeps its corners
    // parallel to the border.
    m_image->setCornerRadius(brand_preview::kRadius - 1);
    m_image->setPlaceholder(
        [image = m_image](QPainter &painter, const QRectF &rect, NetworkImage::State state) {
            QString icon;
            // The address is tested first, so an image without one gets its own icon whatever the
            // load state. With an address and no failure nothing is drawn, and the box's grey
            // shows.
            if (image->url().isEmpty()) {
                icon = QStringLiteral("image_not_supported");
            } else if (state == NetworkImage::State::failed) {
                icon = QStringLiteral("broken_image");
            } else {
                return;
            }
            const QPixmap glyph = Icons::pixmap(icon, ThemeColors::hint, brand_preview::kIcon,
                painter.device()->devicePixelRatioF());
            QRectF place(QPointF(), QSizeF(brand_preview::kIcon, brand_preview::kIcon));
            place.moveCenter(rect.center());
            // The source is measured in the glyph's own pixels and the target in logical units: a
            // 52-pixel glyph at a ratio of 2 still covers 26 by 26.
            painter.drawPixmap(place, glyph, QRectF(glyph.rect()));
        });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(labels::styled(caption, { 12, QFont::Normal, ThemeColors::secondary }, this));
    layout->addWidget(new brand_preview::Box(m_image));
    // Keeps a layout from stretching the preview beyond its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString BrandPreview::placeholderIcon() const
{
    if (m_image->url().isEmpty()) {
        return QStringLiteral("image_not_supported");
    }
    return m_image->state() == NetworkImage::State::failed ? QStringLiteral("broken_image")
                                                           : QString();
}
