/*
 * Builds the card for one contract and picks the badge on it. contractBadge() is a pure function
 * of the status and the days left, so it can be used without any widget; makeContractCard() turns
 * its result into a badge and sets two grey lines below the title. Absent values are replaced or
 * left out while the texts are put together.
 */
#include "features/admin/hr/contract_card.h"

#include "core/format.h"
#include "features/admin/admin_titled_card.h"
#include "models/staff_contract.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_card.h"

#include <QLabel>
#include <QVBoxLayout>

namespace contract_card {

// Counted inclusively: a contract with exactly 30 days left is already marked as ending.
constexpr qint64 kEndingDays = 30;

QLabel *greyLine(const QString &text, const QString &name)
{
    QLabel *line = labels::styled(text, { 12, QFont::Normal, ThemeColors::secondary });
    line->setObjectName(name);
    return line;
}

} // namespace contract_card

// For an active contract, 30 gives "30 days left" and 0 gives "0 days left", both as warnings.
// With 31, or no day count at all, the status word shows as a success. With -3 the status word
// stays but turns into a warning.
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
        // Days from 0 to 30 have already returned, so ending is true here just for a negative
        // count.
        return { word, ending ? QuibAppearance::warning : QuibAppearance::success };
    }
    case ContractStatus::Expired:
    case ContractStatus::Terminated:
    case ContractStatus::Cancelled:
        return { word, QuibAppearance::danger };
    case ContractStatus::Unknown:
        // Leaves the switch for the neutral badge below, which still shows the word as it was
        // sent.
        break;
    }
    return { word, QuibAppearance::neutral };
}

QWidget *makeContractCard(const StaffContract &contract)
{
    using contract_card::greyLine;
    QLabel *who = labels::styled(
        contract.staff.value_or(QStringLiteral("—")), { 14, QFont::Bold, ThemeColors::onSurface });
    who->setObjectName(QStringLiteral("contractStaff"));
    const ContractBadge look = contractBadge(contract);
    auto *badge = new QuibBadge(look.label, look.appearance);
    badge->setObjectName(QStringLiteral("contractBadge"));
    // Gives back two things: the widget that the card wraps, and the layout that takes the lines
    // under the title.
    const auto [inner, column] = adminTitledColumn(who, badge, Qt::AlignTop);

    // The position joins the list only if there is one, so the joined line never has a doubled
    // separator for it.
    QStringList facts { contract.contractNumber };
    if (contract.position) {
        facts << *contract.position;
    }
    facts << format::tzsRounded(contract.basicSalary);
    column->addWidget(greyLine(facts.join(QStringLiteral(" · ")), QStringLiteral("contractFacts")));
    // A missing start reads "?" and a missing end "open-ended", as in "2024-01-01 → open-ended".
    const QString span = contract.startDate.value_or(QStringLiteral("?")) + QStringLiteral(" → ")
        + contract.endDate.value_or(QStringLiteral("open-ended"));
    column->addWidget(greyLine(span, QStringLiteral("contractSpan")));

    auto *card = new QuibCard(inner, 16);
    card->setObjectName(QStringLiteral("contractCard"));
    return card;
}
