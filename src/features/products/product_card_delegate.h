#pragma once

#include "core/providers/provider_element.h"
#include "widgets/lists/card_delegate.h"

class ProviderContainer;
struct CurrencyRates;
struct Product;

/// Paints a product as a card: thumbnail, name (a star when featured), short description,
/// starting price or plan count, and a chevron. Prices follow the current rates.
class ProductCardDelegate : public RecordCardDelegate<Product>
{
public:
    explicit ProductCardDelegate(QObject *parent = nullptr);
    ~ProductCardDelegate() override;

    /// The text under the name when there is no starting price: "3 plan(s)".
    [[nodiscard]] static QString planCountText(const Product &product);

    static constexpr int kThumb = 52;

protected:
    [[nodiscard]] int recordHeight(const Product &product, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const Product &product) const override;

private:
    [[nodiscard]] Tile layoutFor(const Product &product, const QRect &content) const;
    [[nodiscard]] const CurrencyRates &rates() const;

    ProviderContainer *m_container;
    ProviderSubscription m_ratesWatch;
};
