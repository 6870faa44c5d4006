#pragma once

#include "widgets/async_value_view.h"

#include <QColor>
#include <QString>
#include <exception>
#include <optional>

/// How the finance section writes and reads shilling amounts and words its failures.
namespace finance_texts {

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

/// A failure as the money screens word it: an ApiException's first field error, else its
/// message; any other failure the forms' fixed text.
[[nodiscard]] QString failureText(const std::exception_ptr &failure);
/// The money screens' failure look: failureText() in red with "Try again".
[[nodiscard]] AsyncValueViewBase::ErrorLook errorLook();

} // namespace finance_texts
