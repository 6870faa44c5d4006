#pragma once

#include "models/product.h"

#include <QAbstractListModel>
#include <vector>

/// The products of the catalogue list, in the server's order.
class ProductListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        SlugRole = Qt::UserRole + 1,
        ImageUrlRole, // invalid without an image address
    };

    explicit ProductListModel(std::vector<Product> products, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    /// Qt::DisplayRole is the name.
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

    /// Only valid for 0 <= row < rowCount().
    [[nodiscard]] const Product &at(int row) const { return m_products.at(std::size_t(row)); }

private:
    std::vector<Product> m_products;
};
