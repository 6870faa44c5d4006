#pragma once

#include <QList>
#include <QString>
#include <optional>

struct FinanceExpenseRow;
struct FinanceCapitalRow;

/// What an expense or capital card says: the label and the server's amount text on the top
/// line, the grey line of details under it.
struct FinanceEntryCard
{
    qint64 id = 0;
    QString label;
    QString amount;
    QString details;
};

namespace finance_entry_card {

/// The parts present and not empty, joined with " · ".
[[nodiscard]] QString joined(const QList<std::optional<QString>> &parts);
/// Target, category, day.
[[nodiscard]] FinanceEntryCard expense(const FinanceExpenseRow &row);
/// Target, source, "loan".
[[nodiscard]] FinanceEntryCard capital(const FinanceCapitalRow &row);

} // namespace finance_entry_card
