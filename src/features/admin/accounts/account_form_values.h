#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

struct VaultAccount;

/// What the account form starts with and how it reads what was typed.
namespace account_form {

/// The days the date pickers offer.
[[nodiscard]] QDate firstDay();
[[nodiscard]] QDate lastDay();
/// A plan runs this long when its end is picked first.
inline constexpr int kPlanDays = 30;

/// The currencies offered, in this order.
[[nodiscard]] QStringList currencies();
/// The statuses an account can be given: a new one cannot start assigned or expired.
[[nodiscard]] QStringList statuses(bool editing);

/// The cost as the form shows it: two decimals when they hold it exactly (1250 → "1250.00"),
/// else its shortest exact text (19.999), so saving unchanged sends the stored value back.
[[nodiscard]] QString costText(std::optional<double> cost);
/// The typed cost with its commas removed: nothing when empty, not a number, or not finite.
[[nodiscard]] std::optional<double> readCost(const QString &typed);

/// The form's currency: the account's, or "USD" for an account without one and a new one.
[[nodiscard]] QString startingCurrency(const VaultAccount *account);

/// Where the "Ends on" picker opens while no end is set: a plan's length after the bought day
/// (or after today). "Bought on" opens on today.
[[nodiscard]] QDate endsOnStart(std::optional<QDate> boughtOn, QDate today);

} // namespace account_form
