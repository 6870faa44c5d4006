#include "features/admin/finance/finance_deletion.h"

#include "data/admin_finance_api.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/page_scaffold.h"

#include <QToolButton>

QToolButton *finance_deletion::addDeleteIcon(PageScaffold *page, const QString &toolTip)
{
    QToolButton *icon = page->addIconAction(QStringLiteral("delete_outline"), toolTip);
    icon->setObjectName(QStringLiteral("deleteRecord"));
    icon->setIcon(Icons::icon(u"delete_outline", ThemeColors::danger));
    return icon;
}

AdminAction finance_deletion::entryAction(QWidget *page, bool isExpense)
{
    const ReasonPrompt prompt { .hint
        = QStringLiteral("Why are you deleting this? This cannot be undone.") };
    std::vector<Invalidation> changed;
    if (isExpense) {
        changed = { financeExpensesProvider, financeOverviewProvider };
    } else {
        changed = { financeCapitalProvider, financeOverviewProvider };
    }
    AdminAction deletion(page);
    deletion.reason(QStringLiteral("Delete"), QStringLiteral("Delete entry"), prompt)
        .notice(QStringLiteral("Deleted."))
        .refresh(std::move(changed));
    return deletion;
}

AdminAction::SendText finance_deletion::entrySend(bool isExpense, qint64 id)
{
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
