/*
 * Wires the account list to its filter and to the pages it leads to. The chips write the chosen
 * status to vaultStatusFilterProvider, and the list shows what vaultAccountsProvider delivers.
 * Pages are opened with no providers to reload, because the account page and the form name the
 * list themselves when they change something.
 */
#include "features/admin/accounts/admin_accounts_screen.h"

#include "data/admin/admin_accounts_repository.h"
#include "features/admin/accounts/account_detail_screen.h"
#include "features/admin/accounts/account_form_screen.h"
#include "features/admin/accounts/ai_plans/ai_plans_screen.h"
#include "features/admin/accounts/vault_account_card_delegate.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/quib/quib_button.h"

#include <QToolButton>

AdminAccountsScreen::AdminAccountsScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Shared accounts"), parent)
    , m_plans(addIconAction(QStringLiteral("insights"), QStringLiteral("AI plans we bought")))
{
    m_plans->setObjectName(QStringLiteral("openPlans"));
    // The handler captures nothing from this screen; the connection's context object ends it
    // together with the screen.
    connect(m_plans, &QToolButton::clicked, this,
        [] { openThenRefresh(new AiPlansScreen, std::vector<Invalidation> {}); });
    // "All" has no status word at all, while the other chips carry the status exactly as accounts
    // store it.
    m_filters = addFilterBar(vaultStatusFilterProvider,
        { { std::nullopt, QStringLiteral("All") },
            { QStringLiteral("available"), QStringLiteral("Available") },
            { QStringLiteral("assigned"), QStringLiteral("Assigned") },
            { QStringLiteral("suspended"), QStringLiteral("Suspended") },
            { QStringLiteral("maintenance"), QStringLiteral("Maintenance") },
            { QStringLiteral("archived"), QStringLiteral("Archived") } });
    watchList(vaultAccountsProvider,
        Cards<VaultAccount> { .name = QStringLiteral("accountList"),
            .emptyText = QStringLiteral("No accounts here."),
            .delegate = new VaultAccountCardDelegate,
            .text = [](const VaultAccount &account) -> QString {
                // The product part comes from the delegate's own helper, so the wording is kept in
                // one place.
                return account.name + QStringLiteral(", ")
                    + VaultAccountCardDelegate::productLine(account);
            },
            // The account page and the form reload the list after what they change.
            .open =
                [](const VaultAccount &account) {
                    openThenRefresh(
                        new AccountDetailScreen(account.id), std::vector<Invalidation> {});
                } });
    // Passing no account is what makes the form create one instead of editing.
    m_new = setPrimaryAction(QStringLiteral("New"), QStringLiteral("add"),
        [] { openThenRefresh(new AccountFormScreen(std::nullopt), std::vector<Invalidation> {}); });
    m_new->setObjectName(QStringLiteral("newAccount"));
}
