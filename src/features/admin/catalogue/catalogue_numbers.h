#pragma once

#include "widgets/forms/form_rules.h"

#include <QString>

/// How the catalogue's forms show and read their prices and day counts. A typed number that
/// does not read as one stops the save: a typo must not make an item free.
namespace catalogue {

/// A stored price as the price field shows it: a whole value without a decimal part
/// (15000.0 reads "15000"), any other its shortest text (99.5).
[[nodiscard]] QString num(double value);

/// Holds for an empty price or one that reads as a number ("1,000" does not).
[[nodiscard]] FieldRule priceRule();
/// Holds for an empty day count or a whole number of days.
[[nodiscard]] FieldRule daysRule();

/// The typed price, 0 when empty; only once priceRule() holds.
[[nodiscard]] double readPrice(const QString &typed);
/// The typed day count, 30 when empty; only once daysRule() holds.
[[nodiscard]] qint64 readDays(const QString &typed);

inline constexpr qint64 kDefaultDays = 30;

} // namespace catalogue
