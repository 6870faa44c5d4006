#pragma once

#include <QColor>
#include <QString>
#include <optional>

/// How the finance section writes and reads shilling amounts.
namespace finance_money {

/// The section's money text: the sign before the currency code, whole shillings, halves away
/// from zero: -1234.5 → "-TZS 1,235", -0.4 → "-TZS 0", -0.0 → "TZS 0".
[[nodiscard]] QString money(double amount);

/// Red below zero, near-black otherwise (the totals card).
[[nodiscard]] QColor plainColor(double amount);
/// Red below zero, green otherwise (a line's balance).
[[nodiscard]] QColor balanceColor(double amount);

/// A stored amount as the form shows it: its shortest text (1500.75, 1500), so saving it
/// untouched sends it back unchanged.
[[nodiscard]] QString amountText(double amount);

/// The typed amount: blanks around it and grouping commas dropped ("1,500" → 1500); empty
/// reads 0. Nothing for text that is still not a finite number.
[[nodiscard]] std::optional<double> readAmount(const QString &typed);

} // namespace finance_money
