#include "features/admin/research_review/research_category_sheet.h"

#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/forms/form_sheet.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

CategoryTyped CategoryTyped::fromList(const QStringList &list)
{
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
    const qint64 value = order.trimmed().toLongLong(&whole);
    return whole ? std::optional<qint64>(value) : std::nullopt;
}

ResearchCategorySheet::ResearchCategorySheet(
    bool editing, const CategoryTyped &typed, QWidget *parent)
    : QWidget(parent)
    , m_form(new FormFrame({ .submitLabel = QStringLiteral("Save") }))
{
    form_sheet::layOut(this,
        editing ? QStringLiteral("Edit category") : QStringLiteral("New category"),
        QStringLiteral("categoryHeading"), m_form);

    m_name = m_form->addField(QStringLiteral("name"), QStringLiteral("Name"));
    m_description = m_form->addTextArea(
        QStringLiteral("description"), QStringLiteral("Description (optional)"), 2, 2);
    // No rule on the order: what is not a whole number is simply not sent.
    m_order = m_form->addField(QStringLiteral("order"), QStringLiteral("Order (optional)"));
    m_order->input()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_name->setText(typed.name);
    m_description->setText(typed.description);
    m_order->setText(typed.order);
    m_form->submitOnEnter(m_name);
    m_form->submitOnEnter(m_order);
    m_form->setOnSubmit([this] { BottomSheet::closeSheetOf(this, this->typed().toList()); });
}

ResearchCategorySheet::~ResearchCategorySheet() = default;

CategoryTyped ResearchCategorySheet::typed() const
{
    return { m_name->text(), m_description->text(), m_order->text() };
}

void ResearchCategorySheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The sheet gives the focus to its first control, the frame's button; typing starts in
    // the name.
    QLineEdit *name = m_name->input();
    QTimer::singleShot(0, name, [name] { name->setFocus(Qt::PopupFocusReason); });
}
