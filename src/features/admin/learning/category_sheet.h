#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

class FormField;
class FormFrame;

/// What the category sheet holds: the name and description as typed.
struct CategoryText
{
    QString name;
    QString description;
};

/// A learning category's name and description in a bottom sheet: "New category" or "Edit
/// category", and "Save", which closes the sheet with a yes. It sends nothing itself.
class CategorySheet : public QWidget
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
    [[nodiscard]] FormFrame &form() const { return *m_form; }

private:
    FormFrame *m_form;
    FormField *m_name;
    FormField *m_description;
};
