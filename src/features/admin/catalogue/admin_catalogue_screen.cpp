/*
 * Puts three list pages on tabs, handing over a factory function for each so that the base class
 * decides when to build a page.
 */
#include "features/admin/catalogue/admin_catalogue_screen.h"

#include "features/admin/catalogue/catalogue_list_page.h"
#include "features/admin/catalogue/catalogue_products_tab.h"
#include "features/admin/catalogue/catalogue_scholarships_tab.h"
#include "features/admin/catalogue/catalogue_tools_tab.h"

AdminCatalogueScreen::AdminCatalogueScreen(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Catalogue"), QStringLiteral("catalogue"), parent)
{
    // A tab's list is read each time the tab is shown.
    addTab(QStringLiteral("Products"), &makeProductsTab, TabLife::fresh);
    addTab(QStringLiteral("Tools"), &makeToolsTab, TabLife::fresh);
    addTab(QStringLiteral("Scholarships"), &makeScholarshipsTab, TabLife::fresh);
    // Index 0 is the first tab added above, so this has to follow the addTab() calls.
    showTab(0);
}
