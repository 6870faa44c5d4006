/*
 * Connects the product provider to a list of cards and says how a product is drawn, named and
 * opened.
 */
#include "features/products/products_screen.h"

#include "data/member/products_repository.h"
#include "features/products/product_card_delegate.h"
#include "features/products/product_detail_screen.h"
#include "widgets/pages/navigator.h"

ProductsScreen::ProductsScreen(QWidget *parent)
    : CardListPage(QStringLiteral("AI Tools"), parent)
{
    watchList(productsProvider,
        { .name = QStringLiteral("productList"),
            .emptyText = QStringLiteral("No tools available yet."),
            .delegate = new ProductCardDelegate,
            .text = [](const Product &product) { return product.name; },
            .open =
                [](const Product &product) {
                    // The slug tells the new page what to load, while the name gives it a title
                    // before the product has arrived.
                    if (hasAppNavigator()) {
                        appNavigator().open(new ProductDetailScreen(product.slug, product.name));
                    }
                } });
}
