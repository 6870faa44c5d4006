#pragma once

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

class QListView;

/// Paints an order of OrderListModel as a card: title and details at the left, the amount
/// above the status chip at the right.
class OrderRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OrderRowDelegate(QListView *view);

    [[nodiscard]] QSize sizeHint(
        const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const QRect &row, const QModelIndex &index) const;
    /// The status chip as StatusChip draws it, made once per word and pixel ratio.
    [[nodiscard]] QPixmap chip(const QString &status, qreal dpr) const;

    QPointer<QListView> m_view;
    mutable QHash<QString, QPixmap> m_chips;
};
