#include "features/admin/learning/category_sheet.h"

#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/forms/form_sheet.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

CategorySheet::CategorySheet(bool isNew, const CategoryText &text, QWidget *parent)
    : QWidget(parent)
    , m_form(new FormFrame({ .submitLabel = QStringLiteral("Save") }))
{
    form_sheet::layOut(this,
        isNew ? QStringLiteral("New category") : QStringLiteral("Edit category"),
        QStringLiteral("categoryHeading"), m_form);
    m_name = m_form->addField(QStringLiteral("name"), QStringLiteral("Name"));
    m_description
        = m_form->addTextArea(QStringLiteral("description"), QStringLiteral("Description"), 2, 2);
    m_name->setText(text.name);
    m_description->setText(text.description);
    m_form->setOnSubmit([this] { BottomSheet::closeSheetOf(this, true); });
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
    // Typing goes to the name at once, once the sheet has placed the keyboard focus.
    QLineEdit *name = sheet->nameField()->input();
    QTimer::singleShot(0, name, [name] { name->setFocus(Qt::PopupFocusReason); });
    const QVariant saved = co_await BottomSheet::open(anywhere, sheet.data());
    if (!saved.toBool() || !sheet) {
        co_return std::nullopt;
    }
    co_return sheet->text();
}
