/*
 * Builds the company asset list and keeps its filters and its pages in step through shared
 * providers. The search box, the category chip and the state chips are each tied to a filter
 * provider, and the fetch closure reads those three when it asks the repository for a page. What
 * comes back feeds the filters in turn: the page brings the counts for some state chips and the
 * category labels that showPage puts in the chip. Cards and the add button both open their pages
 * through openPage, so the list is refreshed the same way after either.
 */
#include "features/admin/assets/admin_assets_screen.h"

#include "data/admin/admin_assets_repository.h"
#include "features/admin/admin_chip_button.h"
#include "features/admin/assets/admin_asset_detail_screen.h"
#include "features/admin/assets/admin_asset_form_screen.h"
#include "features/admin/assets/asset_card_delegate.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/quib/quib_button.h"

#include <QHBoxLayout>

namespace admin_assets_screen {

const AdminFilterOptions &states()
{
    // "all" is a real key here, while "All categories" below is a missing key. The order of the
    // entries is the order handed to the filter bar.
    static const AdminFilterOptions options = {
        { QStringLiteral("all"), QStringLiteral("All") },
        { QStringLiteral("attention"), QStringLiteral("Needs attention") },
        { QStringLiteral("expired"), QStringLiteral("Ended") },
        { QStringLiteral("soon"), QStringLiteral("Ending soon") },
        { QStringLiteral("active"), QStringLiteral("Active") },
        { QStringLiteral("no_expiry"), QStringLiteral("No end date") },
    };
    return options;
}

/// Only these chips carry the page's count.
std::optional<qint64> stateCount(const AdminAssetPage &page, const AdminFilterKey &key)
{
    static const QStringList counted
        = { QStringLiteral("all"), QStringLiteral("expired"), QStringLiteral("soon") };
    // The null test has to come first, because the key is dereferenced right after it. "active",
    // for example, is not in the list, so its chip gets no number.
    if (!key || !counted.contains(*key)) {
        return std::nullopt;
    }
    return page.countOf(*key);
}

/// "All categories" first, then the categories the page names.
AdminFilterOptions categoryOptions(const AdminAssetLabels &categories)
{
    // The missing key stands for no category filter, so this entry is there even when the page
    // names no categories.
    AdminFilterOptions options { { std::nullopt, QStringLiteral("All categories") } };
    for (const auto &[key, label] : categories) {
        options.append({ key, label });
    }
    return options;
}

} // namespace admin_assets_screen

AdminAssetsScreen::AdminAssetsScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Company assets"), parent)
{
    using namespace admin_assets_screen;
    // Held as a pointer so that the closures below copy an address and can outlive this
    // constructor.
    ProviderContainer *container = &providers();

    m_search = addSearchField(adminAssetSearchProvider, QStringLiteral("Name, vendor or account"));
    m_category = new AdminChipButton(
        { .sheet = { .name = QStringLiteral("category"), .options = categoryOptions({}) },
            .noneLabel = QStringLiteral("Category"),
            .marksChoice = true },
        [container](const AdminFilterKey &key) {
            // An empty key is stored as a missing one, so the repository is asked for "no
            // category" in a single form.
            const bool none = !key || key->isEmpty();
            container->set(adminAssetCategoryProvider, none ? std::nullopt : key);
        });
    // Beside the search box, in its row.
    if (auto *row = qobject_cast<QHBoxLayout *>(m_search->parentWidget()->layout())) {
        row->addWidget(m_category);
    }
    // The provider may already hold a choice when the screen is built, so the chip starts from it
    // and then follows changes.
    m_category->setCurrent(container->read(adminAssetCategoryProvider));
    m_categoryWatch = container->listen(adminAssetCategoryProvider,
        [this, container] { m_category->setCurrent(container->read(adminAssetCategoryProvider)); });

    m_states = addFilterBar(adminAssetStatusProvider, states());
    m_states->setObjectName(QStringLiteral("stateChips"));
    followFirstPage(m_states, AdminFilterPageRules<AdminAssetPage> { .count = &stateCount });

    watchPages<AdminAsset, AdminAssetPage>(adminAssetsProvider,
        [](ProviderContainer &c, qint64 page) {
            // The filters are read when the fetch runs and not captured when the screen is built,
            // so a page is asked for with the values in force at that moment.
            return c.read(adminAssetsRepositoryProvider)
                .assets(c.read(adminAssetStatusProvider), c.read(adminAssetCategoryProvider),
                    c.read(adminAssetSearchProvider), page);
        },
        { .name = QStringLiteral("assetList"),
            .emptyText = QStringLiteral("No assets here."),
            .delegate = new AssetCardDelegate,
            .text =
                [](const AdminAsset &asset) {
                    // Gives the row as one plain text, for example "Mail hosting, Domain ·
                    // Yearly".
                    return asset.name + QStringLiteral(", ") + AssetCardDelegate::factsLine(asset);
                },
            .open
            = [](const AdminAsset &asset) { openPage(new AdminAssetDetailScreen(asset.id)); } });

    m_add = setPrimaryAction<AdminAssetPage>(
        QStringLiteral("Add asset"), QStringLiteral("add"),
        [] { openPage(new AdminAssetFormScreen(std::nullopt)); }, &AdminAssetPage::canManage);
    m_add->setObjectName(QStringLiteral("addAsset"));
    m_pageWatch = container->listen(adminAssetsProvider, [this] { showPage(); });
    // A page may already be loaded, so the labels are filled once by hand. showPage uses
    // m_category, which must exist by now.
    showPage();
}

AdminAssetsScreen::~AdminAssetsScreen() = default;

void AdminAssetsScreen::showPage()
{
    const AsyncValue<AdminAssetPage> &value = providers().read(adminAssetsProvider);
    // While the next page loads, the chip keeps the labels of the one before.
    if (value.hasValue()) {
        m_category->setOptions(admin_assets_screen::categoryOptions(value.value().categories));
    } else if (value.hasError()) {
        // An error with no earlier value leaves just "All categories". The stored choice in the
        // provider is not touched here.
        m_category->setOptions(admin_assets_screen::categoryOptions({}));
    }
}

void AdminAssetsScreen::openPage(QWidget *page)
{
    openThenRefresh(page, adminAssetsProvider);
}
