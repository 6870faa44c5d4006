#pragma once

#include "features/admin/catalogue/catalogue_card.h"

struct CatProduct;
class CatalogueListPage;

/// "software · TZS 15,000 · 2 plans · 7 orders": every part, even an empty price label.
[[nodiscard]] CatalogueCard productCard(const CatProduct &product);

/// The "Products" tab: a card opens the product's form, "New" a blank one.
[[nodiscard]] CatalogueListPage *makeProductsTab();
