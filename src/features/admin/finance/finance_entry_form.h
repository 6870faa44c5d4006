#pragma once

#include "core/providers/provider_container.h"
#include "features/admin/admin_form_scaffold.h"

#include <QCoro/QCoroTask>
#include <optional>

class FormField;
class ImageUploadField;
class QComboBox;
class QStackedWidget;
struct FinanceCapitalDetail;
struct FinanceExpenseDetail;

/// Records a new expense or capital entry, or edits and deletes one. An edit waits for the
/// entry's detail ("Loading…"): until it arrives the form can neither save nor delete, so a
/// failed read never saves empty fields over the entry. The server validates; only an amount
/// that is not a number stops the save here.
class FinanceEntryForm : public AdminFormScaffold
{
    Q_OBJECT

public:
    /// Edits entry `id` when given, else records a new one.
    FinanceEntryForm(bool isExpense, std::optional<qint64> id, QWidget *parent = nullptr);
    ~FinanceEntryForm() override;

    [[nodiscard]] AdminDateButton *dateButton() const { return m_date; }
    [[nodiscard]] QComboBox *categoryBox() const { return m_categoryBox; }
    /// Null when editing or for capital.
    [[nodiscard]] ImageUploadField *receiptField() const { return m_receipt; }

private:
    void buildExpenseFields();
    void buildCapitalFields();
    void showCategories();
    void fillExpense(const FinanceExpenseDetail &detail);
    void fillCapital(const FinanceCapitalDetail &detail);
    void showLoading(AsyncValueViewBase::Shown shown);
    QCoro::Task<> save();

    bool m_isExpense;
    std::optional<qint64> m_id;
    FormField *m_label = nullptr;
    FormField *m_amount = nullptr;
    FormField *m_notes = nullptr;
    FormField *m_source = nullptr;
    AdminDateButton *m_date = nullptr;
    ImageUploadField *m_receipt = nullptr;
    QStackedWidget *m_categoryStack = nullptr;
    QComboBox *m_categoryBox = nullptr;
    std::optional<QString> m_category;
    bool m_isLoan = false;
    FeaturedSwitch *m_loan = nullptr;
    ProviderSubscription m_targets;
};
