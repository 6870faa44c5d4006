#pragma once

#include "models/currency.h"

#include <QPointer>
#include <QStyledItemDelegate>

class QListView;
struct Product;

/// Paints a product of ProductListModel as a card: thumbnail, name (a star when featured),
/// short description, starting price or plan count, and a chevron.
class ProductCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ProductCardDelegate(QListView *view, const CurrencyRates &rates);

    /// Repaints the prices with new rates.
    void setRates(const CurrencyRates &rates);

    [[nodiscard]] QSize sizeHint(
        const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

    /// The text under the name when there is no starting price: "3 plan(s)".
    [[nodiscard]] static QString planCountText(const Product &product);

    static constexpr int kThumb = 52;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const QRect &row, const QModelIndex &index) const;

    QPointer<QListView> m_view;
    CurrencyRates m_rates;
};
