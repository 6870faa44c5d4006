/*
 * Edits the title, area and summary of a draft that the caller hands over whole. The form starts
 * from that copy, while the area drop-down is rebuilt each time the list of areas changes state.
 * m_category holds the current choice between rebuilds and is what save() sends. A successful save
 * refreshes the member's research list and closes the page with true, which the research editor
 * waits for before reloading the draft.
 */
#include "features/research/research_details_screen.h"

#include "core/api_exception.h"
#include "data/member/research_author_repository.h"
#include "data/member/research_repository.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/prompts/notice.h"

#include <QPointer>

namespace research_details_screen {

constexpr int kMaxWidth = 640;

} // namespace research_details_screen

// m_category is read from m_draft because `draft` has already been moved from. This relies on
// m_draft being declared before m_category in the class, since members are initialised in
// declaration order.
ResearchDetailsScreen::ResearchDetailsScreen(ResearchDraft draft, QWidget *parent)
    : PageScaffold(QStringLiteral("Research details"), parent)
    , m_draft(std::move(draft))
    , m_category(m_draft.categoryId)
    , m_form(new FormFrame({ .submitLabel = QStringLiteral("Save details"),
          .fieldsInCard = true,
          .failures = { .where = FormFrame::Failures::Where::fieldNotice,
              .otherText = formErrorText(nullptr) } }))
    , m_categories(new FormChoice(QStringLiteral("Category")))
{
    setObjectName(QStringLiteral("researchDetails"));
    m_form->addField(QStringLiteral("title"), QStringLiteral("Title"))->setText(m_draft.title);
    m_categories->setObjectName(QStringLiteral("category"));
    m_categories->setOnChosen([this](const QVariant &value) {
        // The "None" entry arrives as an invalid QVariant, which becomes an empty optional;
        // without the check toLongLong() would turn it into area 0.
        m_category = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    m_form->addWidget(m_categories);
    FormField *summary
        = m_form->addTextArea(QStringLiteral("summary"), QStringLiteral("Summary"), 3, 6);
    // Filled first: a stored summary past the limit is shown whole, never cut.
    summary->setText(m_draft.summary.value_or(QString()));
    summary->setCharacterLimit(kSummaryLimit);
    m_form->setOnSubmit([this] { save(); });
    setBody(new SurfacePage(new ScrollColumn(
        m_form, research_details_screen::kMaxWidth, ScrollColumn::kRecordMargins)));

    // The listener covers later changes of the list; the direct call below fills the drop-down
    // from the state the list is in now.
    m_watch = providers().listen(researchCategoriesProvider, [this] { showCategories(); });
    showCategories();
}

ResearchDetailsScreen::~ResearchDetailsScreen() = default;

// Whatever the list's state, the drop-down offers what would be saved: the draft's own area
// stays offered while the areas load, when they fail, and when they do not name it.
void ResearchDetailsScreen::showCategories()
{
    const AsyncValue<std::vector<ResearchCategoryChoice>> &loaded
        = providers().read(researchCategoriesProvider);
    FormChoice::Entries entries;
    bool ownListed = false;
    if (loaded.hasValue()) {
        for (const ResearchCategoryChoice &choice : loaded.value()) {
            entries.append({ choice.name, QVariant(choice.id) });
            // Comparing an id with an empty optional gives false, so a draft without an area never
            // counts as listed.
            ownListed = ownListed || choice.id == m_draft.categoryId;
        }
    }
    if (m_draft.categoryId && !ownListed) {
        // Without a stored name the id itself is the label, so area 12 is offered as "12".
        entries.prepend({ m_draft.category.value_or(QString::number(*m_draft.categoryId)),
            QVariant(*m_draft.categoryId) });
    }
    m_categories->setEntries(QStringLiteral("None"), entries);
    // Selects from m_category and not from the draft, so a choice made before the areas arrived
    // survives the rebuild.
    m_categories->select(m_category ? QVariant(*m_category) : QVariant());
}

// The texts and the area are copied when the form is submitted, so later typing does not alter
// what is sent. The container is held by pointer and the page by QPointer, because the page may be
// gone when the reply comes. If the update throws, neither the refresh nor the closing below is
// reached.
void ResearchDetailsScreen::save()
{
    ProviderContainer *container = &providers();
    QPointer<ResearchDetailsScreen> self(this);
    m_form->run(
        [container, self, id = m_draft.id,
            title = m_form->field(QStringLiteral("title"))->text().trimmed(), category = m_category,
            summary
            = m_form->field(QStringLiteral("summary"))->text().trimmed()]() -> QCoro::Task<> {
            co_await container->read(researchAuthorRepositoryProvider)
                .updateDetails(id, title, category, summary);
            container->invalidate(myResearchProvider);
            if (self && hasAppNavigator()) {
                appNavigator().popPage(self, QVariant(true));
            }
        });
}
