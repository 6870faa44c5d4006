/*
 * Sets up the shared admin card for vault accounts by handing it three functions, for the title,
 * the grey line and the status badge; painting is left to the base class.
 */
#include "features/admin/accounts/vault_account_card_delegate.h"

#include "theme/theme_colors.h"

VaultAccountCardDelegate::VaultAccountCardDelegate(QObject *parent)
    : AdminCardDelegate<VaultAccount>(
        { .title = [](const VaultAccount &account) { return account.name; },
            .subtitle = [](const VaultAccount &account) -> QList<Line> {
                // Designated initialisers must follow the order in which the members are declared,
                // so these entries can't be rearranged freely.
                return { { productLine(account), ThemeColors::secondary } };
            },
            .endBadge = [](const VaultAccount &account) -> std::optional<Badge> {
                return Badge::status(account.status.text);
            } },
        Frame { .gap = 8, .padX = 16, .padY = 14 }, parent)
{ }

QString VaultAccountCardDelegate::productLine(const VaultAccount &account)
{
    return account.hasCredentials ? account.product
                                  : account.product + QStringLiteral(" · no credentials");
}
