#include "features/admin/catalogue/admin_catalogue_screen.h"

#include "features/admin/catalogue/catalogue_list_page.h"
#include "features/admin/catalogue/catalogue_products_tab.h"

AdminCatalogueScreen::AdminCatalogueScreen(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Catalogue"), QStringLiteral("catalogue"), parent)
{
    // A tab's list is read each time the tab is shown.
    addTab(QStringLiteral("Products"), &makeProductsTab, TabLife::fresh);
    showTab(0);
}
