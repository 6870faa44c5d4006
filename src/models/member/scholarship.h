#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <optional>

/// A scholarship offer published on the platform; the member applies on the offer's own site.
struct Scholarship
{
    qint64 id = 0;
    QString title;
    QString slug;
    std::optional<QString> country;
    bool isFeatured = false;
    std::optional<QString> shortDescription;
    std::optional<QString> description;
    /// The deadline as the server writes it.
    std::optional<QString> deadlineLabel;
    bool isExpired = false;
    /// An address on the offer's site.
    std::optional<QString> applyUrl;

    [[nodiscard]] static Scholarship fromJson(JsonView json);

    friend bool operator==(const Scholarship &, const Scholarship &) = default;
};
