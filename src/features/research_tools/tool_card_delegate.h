#pragma once

#include "core/providers/provider_element.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/text/price_label.h"

class ProviderContainer;
struct CurrencyRates;
struct Tool;

/// Paints a tool as a card: a flask in a tinted square, the name in bold, the short
/// description on at most two lines, the price with its approximations, a chevron. Prices
/// follow the current rates.
class ToolCardDelegate : public RecordCardDelegate<Tool>
{
public:
    explicit ToolCardDelegate(QObject *parent = nullptr);
    ~ToolCardDelegate() override;

    /// The price as the card shows it (no prefix, main size 13).
    [[nodiscard]] static PriceLabel::Look priceLook(const Tool &tool, const CurrencyRates &rates);

protected:
    [[nodiscard]] int recordHeight(const Tool &tool, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content, const Tool &tool) const override;

private:
    [[nodiscard]] Tile layoutFor(const Tool &tool, const QRect &content) const;
    [[nodiscard]] const CurrencyRates &rates() const;

    ProviderContainer *m_container;
    ProviderSubscription m_ratesWatch;
};
