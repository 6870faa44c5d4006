#pragma once

#include "models/order.h"

#include <QAbstractListModel>
#include <vector>

/// The member's orders, in the server's order.
class OrderListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SubtitleRole, // plan, order number and age joined by " · "
        AmountRole,
        StatusRole,
    };

    explicit OrderListModel(std::vector<Order> orders, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    /// Qt::DisplayRole is the title.
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

    /// Only valid for 0 <= row < rowCount().
    [[nodiscard]] const Order &at(int row) const { return m_orders.at(std::size_t(row)); }

    /// The second line of an order's row.
    [[nodiscard]] static QString subtitleOf(const Order &order);

private:
    std::vector<Order> m_orders;
};
