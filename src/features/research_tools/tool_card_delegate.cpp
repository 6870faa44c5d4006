/*
 * Measures and paints each card through the same layoutFor(), so the height given to a row matches
 * what is drawn in it. The price depends on the currency rates, which are read from the container
 * at every layout and paint; a subscription repaints the rows when they change.
 */
#include "features/research_tools/tool_card_delegate.h"

#include "data/member/currency_repository.h"
#include "models/member/tool.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QPainter>

namespace tool_card {

constexpr int kSquare = 46;
constexpr int kSquareRadius = 10;
constexpr int kFlask = 24;

} // namespace tool_card

ToolCardDelegate::ToolCardDelegate(QObject *parent)
    : RecordCardDelegate({ .gap = 12, .padX = 14, .padY = 14 }, parent)
    , m_container(&providers())
{
    m_ratesWatch = m_container->listen(currencyRatesValueProvider, [this] { repaintRows(); });
}

ToolCardDelegate::~ToolCardDelegate() = default;

const CurrencyRates &ToolCardDelegate::rates() const
{
    return m_container->read(currencyRatesValueProvider).state();
}

PriceLabel::Look ToolCardDelegate::priceLook(const Tool &tool, const CurrencyRates &rates)
{
    return { tool.price, { rates.usd, rates.cny }, {}, 13, 11.5 };
}

CardDelegate::Tile ToolCardDelegate::layoutFor(const Tool &tool, const QRect &content) const
{
    // The price is measured with the look that paintRecord() draws, so the two must keep sharing
    // priceLook().
    return tileLayout(content, tool_card::kSquare, tool.shortDescription,
        PriceLabel::measure(priceLook(tool, rates())).height());
}

int ToolCardDelegate::recordHeight(const Tool &tool, int width) const
{
    // Only the width matters here, as the height is the answer being worked out.
    return layoutFor(tool, QRect(0, 0, width, 0)).height;
}

void ToolCardDelegate::paintRecord(QPainter &painter, const QRect &content, const Tool &tool) const
{
    using namespace tool_card;
    using C = ThemeColors;
    const Tile tile = layoutFor(tool, content);

    painter.setPen(Qt::NoPen);
    painter.setBrush(C::withOpacity(C::primary, 0.1));
    painter.drawRoundedRect(tile.picture, kSquareRadius, kSquareRadius);
    // QRect::center() rounds down, hence the 1 taken off each half. In a 46-pixel square starting
    // at 0 the centre is 22, so the flask starts at 11 and covers 11 to 34, leaving 11 pixels on
    // both sides.
    const QRect flask(
        tile.picture.center() - QPoint(kFlask / 2 - 1, kFlask / 2 - 1), QSize(kFlask, kFlask));
    painter.drawPixmap(flask, Icons::pixmap(u"science", C::primary, kFlask, pixelRatio(painter)));

    paintTile(painter, tile, tool.name);
    PriceLabel::paint(painter, tile.belowTop, priceLook(tool, rates()));
}
