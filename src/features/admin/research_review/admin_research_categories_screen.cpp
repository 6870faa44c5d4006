/*
 * Lists the research categories as cards and runs their adding, editing and deletion. A click on a
 * card and the primary button both lead to edit(), where the form's text travels as a
 * CategoryTyped until it is cleaned up and handed to the repository; a card's delete button leads
 * to remove(). Both methods refresh adminResearchCategoriesProvider, the provider the list
 * watches, so the cards follow the stored data and are not patched by hand.
 */
#include "features/admin/research_review/admin_research_categories_screen.h"

#include "data/admin/admin_research_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/research_review/research_category_sheet.h"
#include "features/admin/research_review/research_review_texts.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

namespace admin_research_categories_screen {

using Row = admin_research::ResearchCategoryRow;

// Turns a stored category into form text. Without a category the three texts are empty, so the
// form starts blank; a missing description becomes empty text and position 3 becomes "3", which
// sentPosition() reads back as 3.
CategoryTyped typedOf(const std::optional<Row> &category)
{
    if (!category) {
        return {};
    }
    return { category->name, category->description.value_or(QString()),
        QString::number(category->position) };
}

/// The form, holding what was typed last or, at first, the category's own; nothing when it is
/// dismissed or the name is left blank.
QCoro::Task<std::optional<CategoryTyped>> askForm(QWidget *page, bool editing, CategoryTyped typed)
{
    const QVariant answer
        = co_await BottomSheet::open(page, new ResearchCategorySheet(editing, typed));
    if (!answer.isValid()) {
        co_return std::nullopt;
    }
    const CategoryTyped saved = CategoryTyped::fromList(answer.toStringList());
    // A name of spaces alone counts as blank, so it ends the same way as a dismissal and nothing
    // is sent. The text is returned untrimmed; edit() trims it when saving.
    if (saved.name.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    co_return saved;
}

AdminResearchRepository &repository()
{
    return providers().read(adminResearchRepositoryProvider);
}

} // namespace admin_research_categories_screen

AdminResearchCategoriesScreen::AdminResearchCategoriesScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Research categories"), parent)
    , m_delegate(new AdminCardDelegate<admin_research::ResearchCategoryRow>(
          { .title = &admin_research::ResearchCategoryRow::name,
              .subtitle =
                  [](const admin_research::ResearchCategoryRow &row) {
                      return QList<admin_person_card::Line> { { research_review::categoryLine(row),
                          CardDelegate::smallColor() } };
                  },
              .buttons =
                  [](const admin_research::ResearchCategoryRow &) {
                      // The card has this one button, so onButton below can ignore its second
                      // argument and go straight to remove().
                      return QList<admin_person_card::Button> { { QStringLiteral("Delete"),
                          { QString(), QStringLiteral("delete_outline"),
                              card_buttons::Style::dangerText } } };
                  },
              .onButton = [this](const admin_research::ResearchCategoryRow &row,
                              const QString &) { remove(row); } }))
{
    watchList(adminResearchCategoriesProvider,
        Cards<admin_research::ResearchCategoryRow> { .name = QStringLiteral("categoryList"),
            .emptyText = QStringLiteral("No categories yet."),
            .delegate = m_delegate,
            .text = [](const admin_research::ResearchCategoryRow &row) -> QString {
                return row.name + QStringLiteral(", ") + research_review::categoryLine(row);
            },
            .open = [this](const admin_research::ResearchCategoryRow &row) { edit(row); } });
    m_add = setPrimaryAction(
        QStringLiteral("Category"), QStringLiteral("add"), [this] { edit(std::nullopt); });
    m_add->setObjectName(QStringLiteral("addCategory"));
}

AdminResearchCategoriesScreen::~AdminResearchCategoriesScreen() = default;

void AdminResearchCategoriesScreen::edit(
    std::optional<admin_research::ResearchCategoryRow> category)
{
    using namespace admin_research_categories_screen;
    // The id alone decides between the two modes: with one, the form is titled for editing and the
    // save goes to that category; without one, a new category is saved.
    const std::optional<qint64> id = category ? std::optional<qint64>(category->id) : std::nullopt;
    AdminAction(this)
        .refresh({ adminResearchCategoriesProvider })
        .sendAnswer<CategoryTyped>(
            [editing = id.has_value(), stored = typedOf(category)](
                QWidget *page, std::optional<CategoryTyped> previous) {
                // The first time there is no previous answer and the stored text fills the form.
                // When the form opens again after a refusal, the previous answer wins, so the
                // typing is not lost.
                return askForm(page, editing, previous.value_or(stored));
            },
            [id](CategoryTyped typed) {
                // Blank optional fields go as no value: a description of spaces is sent as none,
                // and so is an order such as "abc".
                return repository().saveCategory(
                    id, typed.name.trimmed(), typed.sentDescription(), typed.sentPosition());
            });
}

void AdminResearchCategoriesScreen::remove(const admin_research::ResearchCategoryRow &category)
{
    AdminAction(this)
        .confirm({ .title = research_review::deleteCategoryTitle(category.name),
            .message = research_review::deleteCategoryMessage(category.researchesCount),
            .confirmLabel = QStringLiteral("Delete"),
            .variant = QuibVariant::danger })
        .refresh({ adminResearchCategoriesProvider })
        .send([id = category.id] {
            return admin_research_categories_screen::repository().deleteCategory(id);
        });
}
