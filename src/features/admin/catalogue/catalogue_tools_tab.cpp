/*
 * Describes a research tool as a card and builds the page that lists tools, with toolCard()
 * supplying both the painted and the spoken text.
 */
#include "features/admin/catalogue/catalogue_tools_tab.h"

#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/catalogue/catalogue_list_page.h"
#include "features/admin/catalogue/tool_form_screen.h"
#include "features/admin/open_then_refresh.h"

CatalogueCard toolCard(const CatTool &tool)
{
    // The price label goes in unchecked, so the order of the parts stays fixed. An empty label
    // with no version and 3 orders reads " · 3 orders", with the separator still in front.
    QStringList parts { tool.priceLabel };
    if (tool.version) {
        parts << QStringLiteral("v") + *tool.version;
    }
    parts << QString::number(tool.ordersCount) + QStringLiteral(" orders");
    return { .title = tool.name,
        .subtitle = parts.join(QStringLiteral(" · ")),
        .status = tool.status,
        .featured = tool.isFeatured };
}

CatalogueListPage *makeToolsTab()
{
    return new CatalogueListPage(CatalogueListPage::Tab<CatTool> { .list = adminCatToolsProvider,
        .name = QStringLiteral("toolList"),
        .emptyText = QStringLiteral("No research tools yet."),
        .card = &toolCard,
        .open = [](std::optional<qint64> id) { openThenRefresh(new ToolFormScreen(id), {}); } });
}
