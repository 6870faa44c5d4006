/*
 * Lays out and paints one product per card. Measuring and painting both go through layoutFor(), so
 * the height reported for a row and the rectangles drawn into it come from the same computation. A
 * change of the currency rates or a picture settling in the image cache asks for a repaint of the
 * rows. The rates are not stored here: rates() reads them from the provider container when they
 * are needed.
 */
#include "features/products/product_card_delegate.h"

#include "data/member/currency_repository.h"
#include "models/member/product.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/media/network_image.h"
#include "widgets/text/price_label.h"
#include "widgets/text/text_advance.h"

#include <QPainter>

namespace product_card {

using C = ThemeColors;

constexpr int kThumbRadius = 10;
constexpr int kStar = 16;

// Shared by measuring and painting, so the height reserved for a price matches the text drawn
// there. Both callers check fromPrice first.
PriceLabel::Look priceLook(const Product &product, const CurrencyRates &rates)
{
    return { product.fromPrice, { rates.usd, rates.cny }, QStringLiteral("From "), 13, 11.5 };
}

void paintLetterBox(QPainter &painter, const QRectF &rect, const QString &name)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(C::withOpacity(C::primary, 0.1));
    painter.drawRoundedRect(rect, kThumbRadius, kThumbRadius);
    QFont font = AppTheme::textFont(AppTheme::TextRole::titleMedium);
    font.setPixelSize(20);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    // The box was filled without a pen, and text is drawn with the pen, so it has to be set again
    // here.
    painter.setPen(C::primary);
    // "chat" gives "C"; an empty name gives "?".
    const QString letter = name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
    painter.drawText(rect, Qt::AlignCenter, letter);
}

} // namespace product_card

ProductCardDelegate::ProductCardDelegate(QObject *parent)
    : RecordCardDelegate({ .gap = 12, .padX = 14, .padY = 14 }, parent)
    , m_container(&providers())
{
    // The figures' widths change with the rates, the rows' heights do not.
    m_ratesWatch = m_container->listen(currencyRatesValueProvider, [this] { repaintRows(); });
    // A picture that was not ready when its card was painted shows up through this repaint, which
    // runs paintRecord() again.
    connect(&NetworkImageCache::instance(), &NetworkImageCache::settled, this,
        [this] { repaintRows(); });
}

ProductCardDelegate::~ProductCardDelegate() = default;

const CurrencyRates &ProductCardDelegate::rates() const
{
    return m_container->read(currencyRatesValueProvider).state();
}

QString ProductCardDelegate::planCountText(const Product &product)
{
    return QString::number(product.plansCount) + QStringLiteral(" plan(s)");
}

CardDelegate::Tile ProductCardDelegate::layoutFor(
    const Product &product, const QRect &content) const
{
    using namespace product_card;
    const int priceHeight = product.fromPrice
        ? PriceLabel::measure(priceLook(product, rates())).height()
        : QFontMetrics(smallFont()).height();
    Tile tile = tileLayout(content, kThumb, product.shortDescription, priceHeight);
    // The name is only as wide as it is, so the star stands right after it.
    const int starRoom = product.isFeatured ? kStar + 6 : 0;
    // With a title width of 200, a featured product leaves 200 - 22 = 178: a name 120 wide gets
    // 120, one 300 wide gets 178, and the star fits behind either. The inner max keeps the width
    // at 1 or more on a very narrow card.
    tile.title.setWidth(std::min(
        textAdvance(titleFont(), product.name), std::max(1, tile.title.width() - starRoom)));
    return tile;
}

int ProductCardDelegate::recordHeight(const Product &product, int width) const
{
    // The height is a result of the layout, not an input, so the rectangle passed in has only a
    // width.
    return layoutFor(product, QRect(0, 0, width, 0)).height;
}

void ProductCardDelegate::paintRecord(
    QPainter &painter, const QRect &content, const Product &product) const
{
    using namespace product_card;
    const Tile tile = layoutFor(product, content);
    const qreal dpr = pixelRatio(painter);

    // The thumbnail: the picture when it loaded, the name's letter otherwise.
    QPixmap picture;
    if (product.imageUrl && !product.imageUrl->isEmpty()) {
        // While the state is anything but ready, the picture stays null and the letter box below
        // is drawn instead.
        auto &cache = NetworkImageCache::instance();
        if (cache.request(*product.imageUrl) == NetworkImageCache::State::ready) {
            picture = cache.covering(*product.imageUrl, tile.picture.size(), dpr);
        }
    }
    if (!picture.isNull()) {
        NetworkImage::paintRounded(painter, tile.picture, picture, kThumbRadius);
    } else {
        paintLetterBox(painter, tile.picture, product.name);
    }

    paintTile(painter, tile, product.name);
    if (product.isFeatured) {
        // QRect::right() is left + width - 1, so adding 7 leaves a gap of 6 pixels, the 6 in
        // layoutFor()'s starRoom; the two must change together. With a left of 100 and a width of
        // 120, right() is 219 and the star starts at 226.
        const QRect star(tile.title.right() + 7,
            tile.title.top() + (tile.title.height() - kStar) / 2, kStar, kStar);
        painter.drawPixmap(star, Icons::pixmap(u"star", C::warning, kStar, dpr));
    }
    if (product.fromPrice) {
        PriceLabel::paint(painter, tile.belowTop, priceLook(product, rates()));
    } else {
        drawLines(painter, tile.belowTop, { planCountText(product) }, smallFont(), C::secondary);
    }
}
