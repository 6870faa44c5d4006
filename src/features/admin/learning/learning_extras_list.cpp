/*
 * Gives the extras' list pages the learning screens' error look and a way to show changed rights.
 */
#include "features/admin/learning/learning_extras_list.h"

#include "features/admin/learning/learning_feedback.h"
#include "widgets/lists/card_list_view.h"

namespace learning_extras {

ExtrasListPage::ExtrasListPage(const QString &title, QWidget *parent)
    : AdminListPage(title, parent)
{ }

ExtrasListPage::~ExtrasListPage() = default;

void ExtrasListPage::extrasLook()
{
    view().setErrorLook(learning_feedback::readLook());
}

void ExtrasListPage::repaintRows()
{
    if (CardListView *rows = list()) {
        // Layout comes before painting: a button that appears with the rights can change the room
        // a card needs.
        rows->doItemsLayout();
        rows->viewport()->update();
    }
}

} // namespace learning_extras
