#pragma once

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

class QListView;

/// Paints a payment of PaymentListModel as a card that does not react to the pointer: title
/// and detail at the left, the amount above the status badge at the right.
class PaymentCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kMargin = 16;
    static constexpr int kGap = 10;

    explicit PaymentCardDelegate(QListView *view);

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const QRect &row, const QModelIndex &index) const;
    /// The status badge as QuibStatusBadge draws it, made once per word and pixel ratio.
    [[nodiscard]] QPixmap badge(const QString &status, qreal dpr) const;

    QPointer<QListView> m_view;
    mutable QHash<QString, QPixmap> m_badges;
};
