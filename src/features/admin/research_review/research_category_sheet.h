#pragma once

#include "features/admin/admin_form_sheet.h"

#include <QString>
#include <QStringList>
#include <optional>

class FormField;

/// What the category form holds, as typed.
struct CategoryTyped
{
    QString name;
    QString description;
    QString order;

    /// As a list, to travel as the sheet's result.
    [[nodiscard]] QStringList toList() const { return { name, description, order }; }
    [[nodiscard]] static CategoryTyped fromList(const QStringList &list);

    /// The trimmed description, or none when it trims to empty.
    [[nodiscard]] std::optional<QString> sentDescription() const;
    /// The trimmed order as a whole number; none when empty or not a whole number.
    [[nodiscard]] std::optional<qint64> sentPosition() const;
};

/// The form of a research category in a bottom sheet: "New category" or "Edit category",
/// "Name", "Description (optional)" and "Order (optional)", and "Save", which closes the
/// sheet with what was typed.
class ResearchCategorySheet : public AdminFormSheet
{
    Q_OBJECT

public:
    ResearchCategorySheet(bool editing, const CategoryTyped &typed, QWidget *parent = nullptr);
    ~ResearchCategorySheet() override;

    [[nodiscard]] CategoryTyped typed() const;
    [[nodiscard]] FormField *nameField() const { return m_name; }
    [[nodiscard]] FormField *descriptionField() const { return m_description; }
    [[nodiscard]] FormField *orderField() const { return m_order; }

private:
    FormField *m_name;
    FormField *m_description;
    FormField *m_order;
};
