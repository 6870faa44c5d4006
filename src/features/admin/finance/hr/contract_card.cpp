/*
 * Turns a staff contract into the badge and texts of its card. contractBadge chooses a word and a
 * colour from the status and the days left, contractFacts and contractSpan write the two grey
 * lines, and the delegate hands them to the shared card as functions called with a contract.
 */
#include "features/admin/finance/hr/contract_card.h"

#include "core/format.h"
#include "models/admin/finance/staff_contract.h"
#include "theme/theme_colors.h"

namespace contract_card {

// The limit is inclusive: a contract with exactly 30 days left already counts as ending.
constexpr qint64 kEndingDays = 30;

} // namespace contract_card

// For an active contract, 12 days left gives "12 days left" as a warning, 31 gives the status word
// as a success, and -2 gives the status word as a warning. Without a number of days it counts as
// not ending.
ContractBadge contractBadge(const StaffContract &contract)
{
    using contract_card::kEndingDays;
    const QString &word = contract.status.text;
    switch (contract.status.kind) {
    case ContractStatus::Active: {
        const std::optional<qint64> days = contract.daysLeft;
        if (days && *days >= 0 && *days <= kEndingDays) {
            return { QString::number(*days) + QStringLiteral(" days left"),
                QuibAppearance::warning };
        }
        // Past its end yet still active: the server has not caught up, which wants a look.
        const bool ending = days && *days <= kEndingDays;
        // Days from 0 to 30 have returned above, so `ending` is true here only for a negative
        // number.
        return { word, ending ? QuibAppearance::warning : QuibAppearance::success };
    }
    case ContractStatus::Expired:
    case ContractStatus::Terminated:
    case ContractStatus::Cancelled:
        return { word, QuibAppearance::danger };
    case ContractStatus::Unknown:
        break;
    }
    return { word, QuibAppearance::neutral };
}

QString contractFacts(const StaffContract &contract)
{
    // The number goes in even when empty, so the line then starts with the separator; only the
    // position can be left out.
    QStringList facts { contract.contractNumber };
    if (contract.position) {
        facts << *contract.position;
    }
    facts << format::tzsRounded(contract.basicSalary);
    return facts.join(QStringLiteral(" · "));
}

QString contractSpan(const StaffContract &contract)
{
    return contract.startDate.value_or(QStringLiteral("?")) + QStringLiteral(" → ")
        + contract.endDate.value_or(QStringLiteral("open-ended"));
}

ContractCardDelegate::ContractCardDelegate()
    : AdminCardDelegate<StaffContract>(
        { .title =
                [](const StaffContract &contract) {
                    return contract.staff.value_or(QStringLiteral("—"));
                },
            .cornerBadge = [](const StaffContract &contract) -> std::optional<Badge> {
                const ContractBadge look = contractBadge(contract);
                return Badge::of(look.label, look.appearance);
            },
            .subtitle =
                [](const StaffContract &contract) {
                    return QList<Line> { { contractFacts(contract), ThemeColors::secondary },
                        { contractSpan(contract), ThemeColors::secondary } };
                } },
        { .gap = 12, .padX = 16, .padY = 16, .margin = 0 })
{ }
