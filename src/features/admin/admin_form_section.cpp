/*
 * Keeps a form's widget, and the text typed in it, alive by moving it between two parents.
 * placeIn() hands it to a body's layout, and hold() gives it back to the page, also when the
 * followed view leaves its data state. A body built anew has to call placeIn() again.
 */
#include "features/admin/admin_form_section.h"

#include "widgets/async_value_view.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QBoxLayout>
#include <QVBoxLayout>

AdminFormSection::AdminFormSection(const QString &title, FormFrame::Options options, QWidget *page)
    : QWidget(page)
    , m_form(new FormFrame(std::move(options)))
    , m_page(page)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new QuibSectionLabel(title));
    column->addWidget(m_form);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new QuibCard(inner, 16));
    hold();
}

void AdminFormSection::follow(AsyncValueViewBase *view)
{
    // A body that goes for a spinner or an error must not take the form with it.
    connect(view, &AsyncValueViewBase::shownChanged, this, [this](AsyncValueViewBase::Shown shown) {
        if (shown != AsyncValueViewBase::Shown::data) {
            hold();
        }
    });
}

AdminFormSection::~AdminFormSection() = default;

void AdminFormSection::placeIn(QBoxLayout *column)
{
    column->addWidget(this);
    // hold() hid the section explicitly, and joining a layout does not undo that.
    show();
}

void AdminFormSection::hold()
{
    hide();
    // The new parent also takes the section out of the body's layout, so deleting the body leaves
    // it alive.
    setParent(m_page);
}
