/*
 * Shows the review queue with its search field and status filter. Both controls edit one
 * ResearchQueueKey held by adminResearchQueryProvider, each touching only its own field, so a
 * search survives a change of filter and the other way round. The list and the count on the filter
 * bar both follow adminResearchQueueProvider. Opening a research names that provider for refresh,
 * since a decision made there can move the research to another queue.
 */
#include "features/admin/research_review/admin_research_screen.h"

#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/research_review/admin_research_categories_screen.h"
#include "features/admin/research_review/admin_research_detail_screen.h"
#include "features/admin/research_review/research_tile_delegate.h"
#include "widgets/pages/navigator.h"

#include <QToolButton>

namespace admin_research_screen {

// Shared by filterOptions() and waiting(), so the option offered and the option counted cannot
// drift apart.
const QString kReview = QStringLiteral("review");

AdminFilterOptions filterOptions()
{
    return { { kReview, QStringLiteral("To review") },
        { QStringLiteral("published"), QStringLiteral("Published") },
        { QStringLiteral("drafts"), QStringLiteral("Drafts") },
        { QStringLiteral("archived"), QStringLiteral("Archived") },
        { QStringLiteral("all"), QStringLiteral("All") } };
}

/// Only "To review" is counted, and only while something waits.
std::optional<qint64> waiting(const ReviewQueue &queue, const AdminFilterKey &key)
{
    if (key != kReview || queue.reviewCount <= 0) {
        return std::nullopt;
    }
    return queue.reviewCount;
}

} // namespace admin_research_screen

AdminResearchScreen::AdminResearchScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Research review"), parent)
    , m_search(addSearchField<ResearchQueueKey>(
          adminResearchQueryProvider, [](const ResearchQueueKey &key) { return key.search; },
          [](ResearchQueueKey &key, const QString &text) { key.search = text; },
          QStringLiteral("Search title or author"), AdminSearchField::Searches::asYouType))
    , m_filters(addFilterBar<ResearchQueueKey>(
          adminResearchQueryProvider,
          [](const ResearchQueueKey &key) { return AdminFilterKey(key.status); },
          [](ResearchQueueKey &key, const AdminFilterKey &chip) {
              // With no option chosen the status becomes a null string, because the key holds a
              // plain QString and not an optional.
              key.status = chip.value_or(QString());
          },
          admin_research_screen::filterOptions()))
    , m_categories(addIconAction(QStringLiteral("category"), QStringLiteral("Categories")))
{
    m_filters->setObjectName(QStringLiteral("researchFilters"));
    m_categories->setObjectName(QStringLiteral("researchCategories"));
    connect(m_categories, &QToolButton::clicked, this,
        [] { openThenRefresh(new AdminResearchCategoriesScreen, std::vector<Invalidation> {}); });
    watchList(adminResearchQueueProvider, &ReviewQueue::data,
        Cards<ReviewResearch> { .name = QStringLiteral("researchList"),
            .emptyText = QStringLiteral("Nothing here."),
            .delegate = new ResearchTileDelegate,
            .text = [](const ReviewResearch &research) -> QString {
                return research.title + QStringLiteral(", ") + research.statusLabel;
            },
            .open =
                [](const ReviewResearch &research) {
                    openThenRefresh(
                        new AdminResearchDetailScreen(research.id), adminResearchQueueProvider);
                } });
    // The count arrives with the loaded page, so the bar has to follow the same provider as the
    // list to keep its number current.
    m_filters->followPage(adminResearchQueueProvider,
        AdminFilterPageRules<ReviewQueue> {
            .count = &admin_research_screen::waiting, .form = AdminCountForm::bracketed });
}

AdminResearchScreen::~AdminResearchScreen() = default;
