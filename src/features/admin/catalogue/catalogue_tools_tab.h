#pragma once

#include "features/admin/catalogue/catalogue_card.h"

struct CatTool;
class CatalogueListPage;

/// "Free · v2.1 · 3 orders": the price label always (even empty), the version when there is
/// one, the orders.
[[nodiscard]] CatalogueCard toolCard(const CatTool &tool);

/// The "Tools" tab: a card opens the tool's form, "New" a blank one.
[[nodiscard]] CatalogueListPage *makeToolsTab();
