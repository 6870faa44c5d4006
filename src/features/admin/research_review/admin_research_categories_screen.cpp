#include "features/admin/research_review/admin_research_categories_screen.h"

#include "core/api_exception.h"
#include "data/admin_research_api.h"
#include "features/admin/admin_common.h"
#include "features/admin/research_review/research_category_delegate.h"
#include "features/admin/research_review/research_category_sheet.h"
#include "features/admin/research_review/research_review_texts.h"
#include "widgets/bottom_sheet.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_button.h"

#include <QPointer>
#include <nlohmann/json.hpp>

namespace admin_research_categories_screen {

using Row = admin_research::ResearchCategoryRow;

CategoryTyped typedOf(const std::optional<Row> &category)
{
    if (!category) {
        return {};
    }
    return { category->name, category->description.value_or(QString()),
        QString::number(category->position) };
}

/// Asks with the form until what was typed is saved, the form is dismissed, or the name is
/// left blank. Each refusal shows its message and opens the form again as it was.
QCoro::Task<> editUntilSaved(QPointer<QWidget> owner, ProviderContainer *container,
    std::optional<qint64> id, CategoryTyped typed)
{
    while (owner) {
        auto *sheet = new ResearchCategorySheet(id.has_value(), typed);
        const QVariant answer = co_await BottomSheet::open(owner, sheet);
        if (!owner || !answer.isValid()) {
            co_return;
        }
        typed = CategoryTyped::fromList(answer.toStringList());
        const QString name = typed.name.trimmed();
        if (name.isEmpty()) {
            co_return;
        }
        const std::optional<QString> description = typed.sentDescription();
        const std::optional<qint64> position = typed.sentPosition();
        std::optional<QString> refused;
        try {
            co_await container->read(adminResearchRepositoryProvider)
                .saveCategory(id, name, description, position);
        } catch (const ApiException &error) {
            refused = error.message();
        }
        if (!refused) {
            container->invalidate(adminResearchCategoriesProvider);
            co_return;
        }
        if (owner) {
            showNotice(owner, *refused);
        }
    }
}

} // namespace admin_research_categories_screen

AdminResearchCategoriesScreen::AdminResearchCategoriesScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Research categories"), parent)
    , m_delegate(new ResearchCategoryDelegate(
          [this](const admin_research::ResearchCategoryRow &row) { remove(row); }))
{
    watchList(adminResearchCategoriesProvider,
        Cards<admin_research::ResearchCategoryRow> { .name = QStringLiteral("categoryList"),
            .emptyText = QStringLiteral("No categories yet."),
            .delegate = m_delegate,
            .text = [](const admin_research::ResearchCategoryRow &row) -> QString {
                return row.name + QStringLiteral(", ") + research_review::categoryLine(row);
            },
            .open =
                [this](const admin_research::ResearchCategoryRow &row) {
                    if (!m_delegate->takeDeleteClick()) {
                        edit(row);
                    }
                } });
    m_add = setPrimaryAction(
        QStringLiteral("Category"), QStringLiteral("add"), [this] { edit(std::nullopt); });
    m_add->setObjectName(QStringLiteral("addCategory"));
}

AdminResearchCategoriesScreen::~AdminResearchCategoriesScreen() = default;

void AdminResearchCategoriesScreen::edit(
    std::optional<admin_research::ResearchCategoryRow> category)
{
    QPointer<QWidget> self(this);
    ProviderContainer *container = &providers();
    const std::optional<qint64> id = category ? std::optional<qint64>(category->id) : std::nullopt;
    CategoryTyped typed = admin_research_categories_screen::typedOf(category);
    actions::run(this, [self, container, id, typed]() {
        return admin_research_categories_screen::editUntilSaved(self, container, id, typed);
    });
}

void AdminResearchCategoriesScreen::remove(const admin_research::ResearchCategoryRow &category)
{
    ProviderContainer *container = &providers();
    const qint64 id = category.id;
    runConfirmed(this,
        { .title = research_review::deleteCategoryTitle(category.name),
            .message = research_review::deleteCategoryMessage(category.researchesCount),
            .confirmLabel = QStringLiteral("Delete"),
            .variant = QuibVariant::danger },
        [container, id]() -> QCoro::Task<> {
            co_await container->read(adminResearchRepositoryProvider).deleteCategory(id);
            container->invalidate(adminResearchCategoriesProvider);
        });
}
