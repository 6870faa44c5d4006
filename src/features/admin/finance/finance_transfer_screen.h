#pragma once

#include "features/admin/admin_form_scaffold.h"
#include "models/admin/finance/finance_money.h"

#include <QDate>
#include <optional>
#include <vector>

class FormField;
class QComboBox;
class QLabel;
class QToolButton;

/// Records a transfer between two accounts, or shows, edits and removes one; one dated before
/// the finance start date is only shown. Closes with true after a save or a removal.
class FinanceTransferScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    FinanceTransferScreen(
        std::optional<qint64> id, std::vector<MoneyAccount> accounts, QWidget *parent = nullptr);

    static constexpr auto kRefused = "Pick two different accounts and an amount above zero.";

    /// "Remove transfer": shown once a transfer that may change has loaded.
    [[nodiscard]] QToolButton *removeButton() const { return m_remove; }
    /// Asks why, then removes the transfer and closes.
    void remove();

private:
    void showAccounts();
    /// "Remove transfer" only while a transfer that may change is shown.
    void followRecord(AsyncValueViewBase::Shown shown);
    void fill(const TransferDetail &detail);
    QCoro::Task<> save();

    std::optional<qint64> m_id;
    std::vector<MoneyAccount> m_accounts;
    std::optional<qint64> m_from;
    std::optional<qint64> m_to;
    QLabel *m_readOnlyNote;
    QComboBox *m_fromBox;
    QComboBox *m_toBox;
    FormField *m_amount;
    AdminDateButton *m_day;
    FormField *m_reference;
    FormField *m_notes;
    QToolButton *m_remove = nullptr;
};

[[nodiscard]] QWidget *makeFinanceTransferScreen(
    std::optional<qint64> id, std::vector<MoneyAccount> accounts);
