#pragma once

#include "features/admin/catalogue/catalogue_card.h"

struct CatScholarship;
class CatalogueListPage;

/// "Kenya · deadline 2026-03-05", or "closed ..." once the server says it passed; no line
/// without a country or a deadline.
[[nodiscard]] CatalogueCard scholarshipCard(const CatScholarship &scholarship);

/// The "Scholarships" tab: a card opens the scholarship's form, "New" a blank one.
[[nodiscard]] CatalogueListPage *makeScholarshipsTab();
