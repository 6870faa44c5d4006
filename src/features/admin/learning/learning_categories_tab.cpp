/*
 * Shows the learning categories as cards and lets admins who may manage add, edit and trash them.
 * The right to manage is asked of m_overview whenever it is needed, and its callback updates the
 * button and the list when the overview reports. edit() and trash() both run through AdminAction,
 * which is given the category provider to refresh, so the cards follow the server and are not
 * changed by hand.
 */
#include "features/admin/learning/learning_categories_tab.h"

#include "data/admin/admin_learning_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/learning/category_sheet.h"
#include "features/admin/learning/learning_feedback.h"
#include "widgets/quib/quib_button.h"

// Serves both the card's small line and the row's text, which keeps the two the same.
QString categoryCardLine(const AdminLearningCategory &category)
{
    return QString::number(category.coursesCount) + QStringLiteral(" courses · ")
        + QString::number(category.videosCount) + QStringLiteral(" lessons · ")
        + QString::number(category.roomsCount) + QStringLiteral(" classes");
}

namespace learning_categories_tab {
const QString kTrash = QStringLiteral("Move to trash");
} // namespace learning_categories_tab

using namespace learning_categories_tab;

LearningCategoriesTab::LearningCategoriesTab(QWidget *parent)
    : CardListPage(QStringLiteral("Categories"), parent)
    , m_overview([this] {
        // Null until the end of the constructor, so a callback that comes earlier does nothing.
        // The test also relies on m_new being declared before m_overview, as it is then already
        // null while m_overview is being built.
        if (m_new) {
            m_new->setVisible(m_overview.canManage());
            if (CardListView *rows = list()) {
                // A trash button takes room on the card, so a repaint alone would not do: the
                // items are laid out again first, then drawn.
                rows->doItemsLayout(); // the trash buttons come or go
                rows->viewport()->update();
            }
        }
    })
{
    using Delegate = AdminCardDelegate<AdminLearningCategory>;
    m_delegate = new Delegate({ .title = &AdminLearningCategory::name,
        .subtitle = [](const AdminLearningCategory &category) -> QList<Delegate::Line> {
            return { { categoryCardLine(category), CardDelegate::smallColor() } };
        },
        .buttons = [this](const AdminLearningCategory &) -> QList<Delegate::Button> {
            if (!m_overview.canManage()) {
                return {};
            }
            // The only button of a card, which is why onButton does not look at which one was
            // pressed.
            return { { kTrash,
                { QString(), QStringLiteral("delete_outline"),
                    card_buttons::Style::dangerText } } };
        },
        .onButton
        = [this](const AdminLearningCategory &category, const QString &) { trash(category); } });
    // Whether a card opens is asked per call, so a right that arrives after construction counts
    // without setting the list up again.
    watchList(adminLearningCategoriesProvider,
        Cards<AdminLearningCategory> { .name = QStringLiteral("categoryList"),
            .emptyText = QStringLiteral("No categories yet."),
            .delegate = m_delegate,
            .text = [](const AdminLearningCategory &c) -> QString {
                return c.name + QStringLiteral(", ") + categoryCardLine(c);
            },
            .open = [this](const AdminLearningCategory &c) { edit(c); },
            .opens = [this](const AdminLearningCategory &) { return m_overview.canManage(); } });
    m_new = setPrimaryAction(
        QStringLiteral("Category"), QStringLiteral("add"), [this] { edit(std::nullopt); });
    m_new->setObjectName(QStringLiteral("newCategory"));
    // Set by hand, since callbacks that came before m_new existed had nothing to show or hide.
    m_new->setVisible(m_overview.canManage());
}

LearningCategoriesTab::~LearningCategoriesTab() = default;

admin_person_card::Layout LearningCategoriesTab::rowLayout(int row) const
{
    return m_delegate->layoutInView(list(), row);
}

// Works in two steps that AdminAction joins: the first asks for the text in the sheet, the second
// sends it. An absent category means a new one, which is saved without id and position.
void LearningCategoriesTab::edit(std::optional<AdminLearningCategory> category)
{
    const bool isNew = !category;
    // A missing description is shown as empty text; the save below turns empty text back into a
    // missing one.
    const CategoryText stored { category ? category->name : QString(),
        category ? category->description.value_or(QString()) : QString() };
    AdminAction(this)
        .refresh({ adminLearningCategoriesProvider })
        .sendAnswer<CategoryText>(
            [isNew, stored](QWidget *page,
                std::optional<CategoryText> previous) -> QCoro::Task<std::optional<CategoryText>> {
                // What was typed before wins over what is stored: if "Maths" was changed to "Math"
                // and refused, the sheet opens again with "Math".
                const CategoryText shown = previous.value_or(stored);
                std::optional<CategoryText> typed = co_await CategorySheet::ask(page, isNew, shown);
                // A blank name is no answer: nothing is sent, nothing is said.
                if (typed && typed->name.trimmed().isEmpty()) {
                    typed.reset();
                }
                co_return typed;
            },
            [id = category ? std::optional(category->id) : std::nullopt,
                position = category ? std::optional(category->position) : std::nullopt](
                CategoryText typed) {
                // Trimmed before the test, so a description of spaces alone is saved as none. The
                // position is not in the sheet and goes back as it was, so that an edit does not
                // move the category.
                const QString description = typed.description.trimmed();
                return learning_feedback::worded(
                    providers()
                        .read(adminLearningRepositoryProvider)
                        .saveCategory(id, typed.name.trimmed(),
                            description.isEmpty() ? std::nullopt : std::optional(description),
                            position));
            });
}

// Asks for a reason and passes it on with the deletion. The id is copied into the handler because
// the category is only a reference, which the list may have dropped by the time the reason is
// given.
void LearningCategoriesTab::trash(const AdminLearningCategory &category)
{
    AdminAction(this)
        .reason(QStringLiteral("Move to trash"),
            QStringLiteral("Move \"") + category.name + QStringLiteral("\" to trash"))
        .refresh({ adminLearningCategoriesProvider })
        .sendText([id = category.id](QString reason) {
            return learning_feedback::worded(
                providers().read(adminLearningRepositoryProvider).deleteCategory(id, reason));
        });
}
