#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

/// One priced way to buy a product.
struct ProductPlan
{
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    /// As the server writes it ("1 month").
    QString duration;
    /// Shillings.
    double price = 0;

    [[nodiscard]] static ProductPlan fromJson(JsonView json);

    friend bool operator==(const ProductPlan &, const ProductPlan &) = default;
};

/// A digital product of the catalogue. The list reply carries the summary keys, the detail
/// reply also the description, the features and the plans.
struct Product
{
    qint64 id = 0;
    QString name;
    QString slug;
    std::optional<QString> imageUrl;
    bool isFeatured = false;
    std::optional<QString> shortDescription;
    std::optional<QString> description;
    qint64 plansCount = 0;
    /// The cheapest plan's price in shillings, when the server gives it.
    std::optional<double> fromPrice;
    QStringList features;
    std::vector<ProductPlan> plans;

    [[nodiscard]] static Product fromJson(JsonView json);

    friend bool operator==(const Product &, const Product &) = default;
};
