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

    /// "$9.50" for 25,000 shillings at the fallback rate.
    [[nodiscard]] QString usdLabel(double shillings) const;
    /// "¥63.75" for 25,000 shillings at the fallback rate.
    [[nodiscard]] QString cnyLabel(double shillings) const;

    /// An approximate figure: two decimals below 100 ("9.50"), whole and grouped from 100 on
    /// ("2,550").
    [[nodiscard]] static QString approximation(double value);

    friend bool operator==(const CurrencyRates &, const CurrencyRates &) = default;
};
