#pragma once

#include "core/json_fwd.h"

#include <QString>

/// How many US dollars and Chinese yuan one Tanzanian shilling is worth, for the approximate
/// figures shown beside shilling prices.
struct CurrencyRates
{
    double usd = 0.00038;
    double cny = 0.00255;

    /// The rates in force whenever the server cannot give its own.
    [[nodiscard]] static const CurrencyRates &fallback();

    /// Reads the object under "data" when the reply has one, else the reply itself; a missing
    /// rate keeps the fallback one.
    [[nodiscard]] static CurrencyRates fromJson(JsonView json);

    friend bool operator==(const CurrencyRates &, const CurrencyRates &) = default;
};
