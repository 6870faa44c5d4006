#pragma once

#include "data/admin/admin_accounts_repository.h"
#include "features/admin/admin_person_card.h"

/// Paints a shared account of the vault list: the name in bold over the product (with
/// " · no credentials" when the server holds none), and the status badge at the end.
class VaultAccountCardDelegate : public AdminCardDelegate<VaultAccount>
{
    Q_OBJECT

public:
    explicit VaultAccountCardDelegate(QObject *parent = nullptr);

    /// The grey line under the name.
    [[nodiscard]] static QString productLine(const VaultAccount &account);
};
