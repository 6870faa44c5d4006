/*
 * Describes a product as a card and builds the page that lists products. The page uses
 * productCard() both for painting a card and for its spoken text, so a change to the subtitle
 * shows in both.
 */
#include "features/admin/catalogue/catalogue_products_tab.h"

#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/catalogue/catalogue_list_page.h"
#include "features/admin/catalogue/product_form_screen.h"
#include "features/admin/open_then_refresh.h"

CatalogueCard productCard(const CatProduct &product)
{
    // join() keeps empty parts, so a product without a price label still gets both separators
    // around the gap.
    const QStringList parts { product.type, product.priceLabel,
        QString::number(product.plansCount) + QStringLiteral(" plans"),
        QString::number(product.ordersCount) + QStringLiteral(" orders") };
    return { .title = product.name,
        .subtitle = parts.join(QStringLiteral(" · ")),
        .status = product.status,
        .featured = product.isFeatured };
}

// One function serves cards and the "New" button: a card passes its item's id, the button no id,
// and the form screen receives either as it is.
CatalogueListPage *makeProductsTab()
{
    return new CatalogueListPage(CatalogueListPage::Tab<CatProduct> {
        .list = adminCatProductsProvider,
        .name = QStringLiteral("productList"),
        .emptyText = QStringLiteral("No products yet."),
        .card = &productCard,
        .open = [](std::optional<qint64> id) { openThenRefresh(new ProductFormScreen(id), {}); } });
}
