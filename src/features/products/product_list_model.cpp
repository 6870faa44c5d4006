/*
 * Offers a fixed vector of products, taken over at construction, to Qt views as a flat, read-only
 * list.
 */
#include "features/products/product_list_model.h"

ProductListModel::ProductListModel(std::vector<Product> products, QObject *parent)
    : QAbstractListModel(parent), m_products(std::move(products))
{
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_products.size());
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    // Rejects foreign or out-of-range indexes before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Product &product = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return product.name;
    case SlugRole:
        return product.slug;
    case ImageUrlRole:
        return product.imageUrl ? QVariant(*product.imageUrl) : QVariant();
    default:
        return {};
    }
}
