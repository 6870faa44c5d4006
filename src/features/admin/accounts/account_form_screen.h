#pragma once

#include "data/admin/admin_accounts_repository.h"
#include "features/admin/admin_form_scaffold.h"

#include <optional>

class CredentialsInput;
class FormField;
class QCheckBox;
class QuibButton;
class StatusDropdown;
class VaultProductPicker;

/// "New account", or an account's name when it edits one: the product, the plan bought with
/// its days, cost and currency, notes, credentials and status. Only a product is required;
/// the server judges the rest. Stored credentials are never loaded: typed ones replace them.
class AccountFormScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit AccountFormScreen(std::optional<VaultAccount> account, QWidget *parent = nullptr);
    ~AccountFormScreen() override;

    /// What saving now would send.
    [[nodiscard]] VaultAccountDraft draft() const;

    /// Opens the picker for the day the plan was bought, or ends.
    void pickBoughtOn();
    void pickEndsOn();

    [[nodiscard]] VaultProductPicker *productPicker() const { return m_product; }
    [[nodiscard]] FormField *costField() const { return m_cost; }
    [[nodiscard]] CredentialsInput *credentials() const { return m_credentials; }
    [[nodiscard]] StatusDropdown *currencyBox() const { return m_currencyBox; }
    [[nodiscard]] StatusDropdown *statusBox() const { return m_statusBox; }
    [[nodiscard]] QuibButton *boughtOnButton() const;
    [[nodiscard]] QuibButton *endsOnButton() const;
    [[nodiscard]] QCheckBox *autoRenewSwitch() const;

private:
    void buildFields();
    void addDates();
    void addCost();
    QCoro::Task<> save();

    std::optional<VaultAccount> m_account;
    std::optional<qint64> m_productId;
    QString m_status;
    QString m_currency;
    bool m_autoRenew = false;

    VaultProductPicker *m_product = nullptr;
    FormField *m_name = nullptr;
    FormField *m_plan = nullptr;
    FormField *m_cost = nullptr;
    FormField *m_notes = nullptr;
    CredentialsInput *m_credentials = nullptr;
    StatusDropdown *m_currencyBox = nullptr;
    StatusDropdown *m_statusBox = nullptr;
    AdminDateButton *m_boughtOn = nullptr;
    AdminDateButton *m_endsOn = nullptr;
    FeaturedSwitch *m_autoRenewSwitch = nullptr;
};
