#pragma once

#include "models/currency.h"
#include "widgets/price_label.h"

#include <QPointer>
#include <QStyledItemDelegate>

class QListView;
struct Tool;

/// Paints a tool of ToolListModel as a card: a flask in a tinted square, the name in bold, the
/// short description on at most two lines, the price with its approximations, a chevron.
class ToolCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ToolCardDelegate(QListView *view, const CurrencyRates &rates);

    /// Repaints the prices with new rates.
    void setRates(const CurrencyRates &rates);

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    /// The price as the card shows it (no prefix, main size 13).
    [[nodiscard]] static PriceLabel::Look priceLook(const Tool &tool, const CurrencyRates &rates);

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const QRect &row, const QModelIndex &index) const;

    QPointer<QListView> m_view;
    CurrencyRates m_rates;
};
