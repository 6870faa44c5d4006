/*
 * Holds the parts of the list page that do not depend on the item type, so that the templated
 * constructor in the header stays small.
 */
#include "features/admin/catalogue/catalogue_list_page.h"

#include "widgets/quib/quib_button.h"

CatalogueListPage::~CatalogueListPage() = default;

void CatalogueListPage::addNewButton(const OpenForm &open)
{
    // The handler keeps its own copy of the function, since the caller's is a local of the
    // constructor.
    m_new = setPrimaryAction(
        QStringLiteral("New"), QStringLiteral("add"), [open] { open(std::nullopt); });
    m_new->setObjectName(QStringLiteral("newItem"));
}

QString CatalogueListPage::spoken(const CatalogueCard &card)
{
    QString text = card.title;
    if (card.featured) {
        text += QStringLiteral(", featured");
    }
    if (!card.subtitle.isEmpty()) {
        text += QStringLiteral(", ") + card.subtitle;
    }
    return text;
}
