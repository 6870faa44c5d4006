#pragma once

#include "features/admin/admin_form_sheet.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class FormField;

/// What the category sheet holds: the name and description as typed.
struct CategoryText
{
    QString name;
    QString description;
};

/// A learning category's name and description in a bottom sheet: "New category" or "Edit
/// category", and "Save", which closes the sheet with a yes. It sends nothing itself.
class CategorySheet : public AdminFormSheet
{
    Q_OBJECT

public:
    CategorySheet(bool isNew, const CategoryText &text, QWidget *parent = nullptr);
    ~CategorySheet() override;

    /// Opens the sheet over `anywhere`'s window; ends with what was typed once "Save" closed
    /// it, or nothing when it was dismissed.
    static QCoro::Task<std::optional<CategoryText>> ask(
        QWidget *anywhere, bool isNew, CategoryText text);

    [[nodiscard]] CategoryText text() const;
    [[nodiscard]] FormField *nameField() const { return m_name; }
    [[nodiscard]] FormField *descriptionField() const { return m_description; }

private:
    FormField *m_name;
    FormField *m_description;
};
