/*
 * Lists the papers of one research area under an optional description. A single provider, chosen
 * by the slug, feeds both parts: the base class turns its page into rows through rowsOf(), while a
 * second listener passes the same value to showDescription(). The description therefore follows
 * loads and reloads without a request of its own here.
 */
#include "features/research/research_category_screen.h"

#include "data/member/research_repository.h"
#include "features/research/research_card_delegates.h"
#include "features/research/research_routes.h"
#include "features/research/research_widgets.h"
#include "theme/app_theme.h"
#include "widgets/text/labels.h"

#include <QLabel>

namespace research_category_screen {

// Keeps the server's order and copies each paper into its row, so the rows do not depend on the
// page object afterwards.
std::vector<CategoryPaperRow> rowsOf(const ResearchCategoryPage &page)
{
    std::vector<CategoryPaperRow> rows;
    rows.reserve(page.items.size());
    for (const ResearchCard &paper : page.items) {
        rows.push_back({ paper.slug, paper });
    }
    return rows;
}

// Centred and grey, as the list's own empty text is not.
QLabel *emptyNote()
{
    QLabel *note = research_ui::greyLine(QStringLiteral("Nothing here yet."));
    note->setObjectName(QStringLiteral("emptyText"));
    note->setAlignment(Qt::AlignCenter);
    return note;
}

} // namespace research_category_screen

ResearchCategoryScreen::ResearchCategoryScreen(QString slug, const QString &name, QWidget *parent)
    : CardListPage(name, parent)
    , m_slug(std::move(slug))
    , m_description(labels::text(QString(), AppTheme::TextRole::bodyMedium))
{
    // Must read m_slug: the slug parameter was moved from in the initialiser list.
    const AsyncProvider<ResearchCategoryPage> page = researchCategoryProvider(m_slug);
    watchList(page, &research_category_screen::rowsOf,
        Cards<CategoryPaperRow> { .name = QStringLiteral("researchPaperList"),
            .emptyText = QStringLiteral("Nothing here yet."),
            .emptyState = research_category_screen::emptyNote(),
            .delegate = new ResearchPaperDelegate,
            .text = [](const CategoryPaperRow &row) { return row.paper.title; },
            .open
            = [](const CategoryPaperRow &row) { research_routes::openDetail(row.paper.slug); } });

    m_description->setObjectName(QStringLiteral("categoryDescription"));
    m_description->setContentsMargins(
        CardDelegate::kMargin, CardDelegate::kMargin, CardDelegate::kMargin, 0);
    // Hidden before it becomes a header, so no blank margin shows while there is no description.
    m_description->hide();
    addHeader(m_description);
    ProviderContainer *container = &providers();
    // Captures the provider handle by value, as the local is gone once the constructor returns,
    // and reads the current value at the time of the call.
    const auto follow = [this, container, page] { showDescription(container->read(page)); };
    m_watch = container->listen(page, follow);
    // Covers a page that was already loaded before the screen opened, for which no further change
    // need come.
    follow();
}

ResearchCategoryScreen::~ResearchCategoryScreen() = default;

void ResearchCategoryScreen::showDescription(const AsyncValue<ResearchCategoryPage> &value)
{
    // An empty area shows only its empty text.
    const ResearchCategoryPage *page = value.valueOrNull();
    // The null test has to come first, since the other two look inside the page. A page with
    // papers but no description hides the label, and so does a description without papers.
    const bool shown = page && !page->items.empty() && page->description;
    // Clearing the text as well as hiding the label keeps no old description behind after a reload
    // without one.
    m_description->setText(shown ? *page->description : QString());
    m_description->setVisible(shown);
}
