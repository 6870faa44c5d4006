/*
 * Presents a fixed vector of orders as a flat, read-only list model; each role is answered
 * straight from the order at that row.
 */
#include "features/orders/order_list_model.h"

#include <QStringList>

OrderListModel::OrderListModel(std::vector<Order> orders, QObject *parent)
    : QAbstractListModel(parent), m_orders(std::move(orders))
{
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has rows only under the invisible root, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_orders.size());
}

QString OrderListModel::subtitleOf(const Order &order)
{
    // Missing parts are skipped along with their separator: "Pro · A-17 · 2 days ago" becomes
    // "A-17" without plan and age.
    QStringList parts;
    if (order.plan) {
        parts << *order.plan;
    }
    parts << order.orderNumber;
    if (order.createdAgo) {
        parts << *order.createdAgo;
    }
    return parts.join(QStringLiteral(" · "));
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    // Must come before at(), which throws for a row out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Order &order = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return order.title;
    case IdRole:
        return order.id;
    case SubtitleRole:
        return subtitleOf(order);
    case AmountRole:
        return order.amountLabel;
    case StatusRole:
        return order.status;
    default:
        return {};
    }
}
