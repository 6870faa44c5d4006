/*
 * Holds the category form and the conversions of its text. The sheet fills its fields from a
 * CategoryTyped and answers with one packed as a list, which fromList() unpacks; values are
 * cleaned only when sentDescription() and sentPosition() are asked.
 */
#include "features/admin/research_review/research_category_sheet.h"

#include "widgets/forms/form_field.h"

#include <QLineEdit>

CategoryTyped CategoryTyped::fromList(const QStringList &list)
{
    // value() gives an empty string for a missing entry, so a short list yields blank fields. The
    // order must match toList().
    return { list.value(0), list.value(1), list.value(2) };
}

std::optional<QString> CategoryTyped::sentDescription() const
{
    const QString trimmed = description.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<qint64> CategoryTyped::sentPosition() const
{
    bool whole = false;
    // " 12 " gives 12, while "", "1.5" and a number too large for 64 bits clear `whole` and give
    // none.
    const qint64 value = order.trimmed().toLongLong(&whole);
    return whole ? std::optional<qint64>(value) : std::nullopt;
}

ResearchCategorySheet::ResearchCategorySheet(
    bool editing, const CategoryTyped &typed, QWidget *parent)
    : AdminFormSheet(editing ? QStringLiteral("Edit category") : QStringLiteral("New category"),
        QStringLiteral("categoryHeading"), { .submitLabel = QStringLiteral("Save") }, parent)
{
    m_name = form().addField(QStringLiteral("name"), QStringLiteral("Name"));
    m_description = form().addTextArea(
        QStringLiteral("description"), QStringLiteral("Description (optional)"), 2, 2);
    // No rule on the order: what is not a whole number is simply not sent.
    m_order = form().addField(QStringLiteral("order"), QStringLiteral("Order (optional)"));
    // Only a hint for on-screen keyboards; other text can still be typed or pasted.
    m_order->input()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_name->setText(typed.name);
    m_description->setText(typed.description);
    m_order->setText(typed.order);
    form().submitOnEnter(m_name);
    form().submitOnEnter(m_order);
    typeFirstIn(m_name);
    // The fields are read when the answer is wanted, not now. `this->` is needed because the
    // parameter `typed` hides the method.
    setAnswer([this] { return QVariant(this->typed().toList()); });
}

ResearchCategorySheet::~ResearchCategorySheet() = default;

CategoryTyped ResearchCategorySheet::typed() const
{
    return { m_name->text(), m_description->text(), m_order->text() };
}
