#pragma once

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

class QListView;

/// Paints a subscription of SubscriptionListModel as a card: the product in bold with its
/// status badge at the right, the plan, and a line with a clock, the remaining time and the
/// expiry date at the right.
class SubscriptionCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SubscriptionCardDelegate(QListView *view);

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const QRect &row, const QModelIndex &index) const;
    /// The status badge, drawn once per status word and pixel ratio.
    [[nodiscard]] QPixmap badge(const QString &status, qreal dpr) const;

    QPointer<QListView> m_view;
    mutable QHash<QString, QPixmap> m_badges;
};
