/*
 * Turns an expense or a capital row into the same card, passing the server's amount text on
 * unchanged and folding the optional parts into one line.
 */
#include "features/admin/finance/finance_entry_card.h"

#include "data/admin/finance/admin_finance_repository.h"

#include <QStringList>

namespace finance_entry_card {

// "Office", nothing and "2025-03-01" give "Office · 2025-03-01"; with no part left the result is
// empty.
QString joined(const QList<std::optional<QString>> &parts)
{
    QStringList shown;
    for (const std::optional<QString> &part : parts) {
        if (part && !part->isEmpty()) {
            shown.append(*part);
        }
    }
    return shown.join(QStringLiteral(" · "));
}

FinanceEntryCard expense(const FinanceExpenseRow &row)
{
    return { row.id, row.label, row.amountLabel,
        joined({ row.target, row.category, row.spentAt }) };
}

FinanceEntryCard capital(const FinanceCapitalRow &row)
{
    // No value, rather than an empty text, stands for an entry that is no loan; joined() drops it.
    const std::optional<QString> loan
        = row.isLoan ? std::optional(QStringLiteral("loan")) : std::nullopt;
    return { row.id, row.label, row.amountLabel, joined({ row.target, row.source, loan }) };
}

} // namespace finance_entry_card
