/*
 * Describes a scholarship as a card and builds the page that lists scholarships, with
 * scholarshipCard() supplying both the painted and the spoken text.
 */
#include "features/admin/catalogue/catalogue_scholarships_tab.h"

#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/catalogue/catalogue_list_page.h"
#include "features/admin/catalogue/scholarship_form_screen.h"
#include "features/admin/open_then_refresh.h"

CatalogueCard scholarshipCard(const CatScholarship &scholarship)
{
    QStringList parts;
    // Missing parts are left out before joining, so no stray separator appears. With neither part
    // the subtitle is empty, and linesOf() then gives the card no second line.
    if (scholarship.country) {
        parts << *scholarship.country;
    }
    if (scholarship.deadline) {
        // The expired flag only chooses the word in front of the date: an expired "2026-03-05"
        // reads "closed 2026-03-05". Without a deadline the flag has no effect on the card.
        parts << (scholarship.isExpired ? QStringLiteral("closed ") : QStringLiteral("deadline "))
                + *scholarship.deadline;
    }
    return { .title = scholarship.title,
        .subtitle = parts.join(QStringLiteral(" · ")),
        .status = scholarship.status,
        .featured = scholarship.isFeatured };
}

CatalogueListPage *makeScholarshipsTab()
{
    return new CatalogueListPage(
        CatalogueListPage::Tab<CatScholarship> { .list = adminCatScholarshipsProvider,
            .name = QStringLiteral("scholarshipList"),
            .emptyText = QStringLiteral("No scholarships yet."),
            .card = &scholarshipCard,
            .open = [](std::optional<qint64> id) {
                openThenRefresh(new ScholarshipFormScreen(id), {});
            } });
}
