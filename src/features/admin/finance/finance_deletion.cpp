/*
 * Keeps the wording, the providers to reload and the request of an entry's deletion in one place
 * for the form and the list. entryDeletion() holds them all, entryAction() copies its texts and
 * providers onto a list's action, and entrySend() makes the request for both.
 */
#include "features/admin/finance/finance_deletion.h"

#include "data/admin/finance/admin_finance_repository.h"

#include <utility>

AdminDeletion finance_deletion::entryDeletion(bool isExpense, qint64 id)
{
    AdminDeletion deletion { .title = QStringLiteral("Delete entry"),
        .askReason = true,
        .hint = QStringLiteral("Why are you deleting this? This cannot be undone."),
        .send = entrySend(isExpense, id),
        .notice = QStringLiteral("Deleted.") };
    if (isExpense) {
        deletion.refresh = { financeExpensesProvider, financeOverviewProvider };
    } else {
        deletion.refresh = { financeCapitalProvider, financeOverviewProvider };
    }
    return deletion;
}

AdminAction finance_deletion::entryAction(AdminAction action, bool isExpense)
{
    // The id 0 reaches no request: only the texts and the providers are copied from `asked`, and
    // its `send` goes unused.
    const AdminDeletion asked = entryDeletion(isExpense, 0);
    AdminAction deletion = std::move(action);
    deletion.reason(asked.confirmLabel, asked.title, { .hint = asked.hint })
        .notice(asked.notice)
        .refresh(asked.refresh);
    return deletion;
}

AdminAction::SendText finance_deletion::entrySend(bool isExpense, qint64 id)
{
    // The repository is looked up when the deletion is sent, not when this function is made.
    return [isExpense, id](QString reason) -> QCoro::Task<QString> {
        AdminFinanceRepository &repository = providers().read(adminFinanceRepositoryProvider);
        if (isExpense) {
            co_await repository.deleteExpense(id, std::move(reason));
        } else {
            co_await repository.deleteCapital(id, std::move(reason));
        }
        co_return QString(); // the reply is not read: "Deleted."
    };
}
