#pragma once

#include "widgets/quib/quib_badge.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <optional>

struct AiPlansPage;
struct VaultAccount;

/// How the plans screen words and colours a bought plan.
namespace plan_texts {

/// The badge of a plan's state, and the colour its progress bar shares.
struct Badge
{
    QString text;
    QuibAppearance appearance = QuibAppearance::neutral;
    QColor color;

    friend bool operator==(const Badge &, const Badge &) = default;
};

[[nodiscard]] Badge badgeFor(const VaultAccount &account);

/// How much of the plan has passed, 0 to 1: only with both days and the days left.
[[nodiscard]] std::optional<double> passedShare(const VaultAccount &account);

/// "d MMM yyyy", or "—" without a day.
[[nodiscard]] QString day(const std::optional<QDate> &date);

/// `code`, a blank and the amount grouped by commas with at most three decimals; a "TZS"
/// amount in whole shillings first, halves away from zero.
[[nodiscard]] QString amount(const QString &code, double value);
/// What a plan cost, in its currency ("TZS" when it has none); empty without a cost. Only a
/// plan kept in "TZS" is taken to whole shillings.
[[nodiscard]] QString planCost(const VaultAccount &account);
/// "3 customers", " · auto-renew" after it for a plan that renews itself.
[[nodiscard]] QString customers(const VaultAccount &account);
/// "Paid for these plans: USD 40.5 · TZS 4,500"; empty when nothing was paid.
[[nodiscard]] QString paidLine(const AiPlansPage &page);

} // namespace plan_texts
