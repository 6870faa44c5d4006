#pragma once

#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/admin_form_sheet.h"

#include <optional>

class FormField;
class QuibButton;
class StatusDropdown;

/// A product's plan in a bottom sheet: "New plan" or "Edit plan", its fields, save, and for a
/// stored plan "Delete plan" (with a reason). A save or delete that went through closes the
/// sheet without a word; a refusal shows its message and keeps what was typed. The editor
/// invalidates nothing: the product form refetches once the sheet closes.
class PlanEditor : public AdminFormSheet
{
    Q_OBJECT

public:
    PlanEditor(qint64 productId, std::optional<CatPlan> plan, QWidget *parent = nullptr);
    ~PlanEditor() override;

    /// What a save sends now; the typed numbers must have passed the form's rules.
    [[nodiscard]] PlanDraft draft() const;
    void deletePlan();

    [[nodiscard]] FormField *daysField() const { return m_days; }
    [[nodiscard]] FormField *priceField() const { return m_price; }
    [[nodiscard]] StatusDropdown *durationBox() const { return m_durationBox; }
    /// Null for a new plan.
    [[nodiscard]] QuibButton *deleteButton() const { return m_delete; }

private:
    void showDuration();

    qint64 m_productId;
    std::optional<qint64> m_planId;
    QString m_durationType;
    QString m_status;
    FormField *m_name;
    FormField *m_desc;
    FormField *m_days;
    FormField *m_price;
    StatusDropdown *m_durationBox;
    QuibButton *m_delete = nullptr;
};
