#pragma once

#include <QStyledItemDelegate>

class QListView;

/// Paints one notification row: the type's icon in a round avatar, the message (semi-bold while
/// unread), the server's relative time, a dot while unread, and a divider above every row but
/// the first. Rows wrap the message to the list's width.
class NotificationRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NotificationRowDelegate(QListView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(
        const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const QRect &row, const QModelIndex &index) const;

    QListView *m_view;
};
