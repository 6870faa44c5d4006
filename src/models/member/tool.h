#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <optional>

/// A research tool sold at one price; its key and download come with the paid order.
struct Tool
{
    qint64 id = 0;
    QString name;
    QString slug;
    std::optional<QString> version;
    std::optional<QString> shortDescription;
    std::optional<QString> description;
    /// Shillings.
    double price = 0;
    /// The server's formatted price, shown on the buy button.
    QString priceLabel;

    [[nodiscard]] static Tool fromJson(JsonView json);

    friend bool operator==(const Tool &, const Tool &) = default;
};
