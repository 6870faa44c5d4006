/*
 * Asks for a category's name and description: ask() opens the sheet, waits until it closes and
 * reads the fields back through text().
 */
#include "features/admin/learning/category_sheet.h"

#include "widgets/forms/form_field.h"

#include <QPointer>

CategorySheet::CategorySheet(bool isNew, const CategoryText &text, QWidget *parent)
    : AdminFormSheet(isNew ? QStringLiteral("New category") : QStringLiteral("Edit category"),
        QStringLiteral("categoryHeading"), { .submitLabel = QStringLiteral("Save") }, parent)
{
    m_name = form().addField(QStringLiteral("name"), QStringLiteral("Name"));
    m_description
        = form().addTextArea(QStringLiteral("description"), QStringLiteral("Description"), 2, 2);
    m_name->setText(text.name);
    m_description->setText(text.description);
    typeFirstIn(m_name);
    // The answer only tells "Save" from a dismissal; the texts stay in the fields.
    setAnswer([] { return QVariant(true); });
}

CategorySheet::~CategorySheet() = default;

CategoryText CategorySheet::text() const
{
    return { m_name->text(), m_description->text() };
}

QCoro::Task<std::optional<CategoryText>> CategorySheet::ask(
    QWidget *anywhere, bool isNew, CategoryText text)
{
    QPointer<CategorySheet> sheet = new CategorySheet(isNew, text);
    const QVariant saved = co_await open(anywhere, sheet.data());
    // The sheet may be destroyed during the wait. QPointer is null then, and reading the fields
    // would touch freed memory.
    if (!saved.toBool() || !sheet) {
        co_return std::nullopt;
    }
    co_return sheet->text();
}
