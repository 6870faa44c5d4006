#pragma once

#include "data/admin_accounts_api.h"
#include "features/admin/admin_form_scaffold.h"

#include <QDate>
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
    [[nodiscard]] QuibButton *boughtOnButton() const { return m_boughtOnButton; }
    [[nodiscard]] QuibButton *endsOnButton() const { return m_endsOnButton; }
    [[nodiscard]] QCheckBox *autoRenewSwitch() const { return m_autoRenewSwitch; }

private:
    enum class Day { boughtOn, endsOn };

    void buildFields();
    QWidget *dateRow();
    QWidget *costRow();
    void pick(Day day);
    void showDates();
    QCoro::Task<> save();

    std::optional<VaultAccount> m_account;
    std::optional<qint64> m_productId;
    QString m_status;
    QString m_currency;
    std::optional<QDate> m_boughtOn;
    std::optional<QDate> m_endsOn;
    bool m_autoRenew = false;

    VaultProductPicker *m_product = nullptr;
    FormField *m_name = nullptr;
    FormField *m_plan = nullptr;
    FormField *m_cost = nullptr;
    FormField *m_notes = nullptr;
    CredentialsInput *m_credentials = nullptr;
    StatusDropdown *m_currencyBox = nullptr;
    StatusDropdown *m_statusBox = nullptr;
    QuibButton *m_boughtOnButton = nullptr;
    QuibButton *m_endsOnButton = nullptr;
    QCheckBox *m_autoRenewSwitch = nullptr;
};
