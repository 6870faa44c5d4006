#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <optional>

/// One statistic of a dashboard, shown as the server sends it.
struct StatCard
{
    QString label;
    /// The text form of whatever the server sends (the number 12 reads "12").
    QString value;
    std::optional<QString> hint;

    [[nodiscard]] static StatCard fromJson(JsonView json);

    friend bool operator==(const StatCard &, const StatCard &) = default;
};
