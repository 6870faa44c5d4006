#include "features/admin/learning/learning_categories_tab.h"

#include "core/api_exception.h"
#include "data/admin_learning_api.h"
#include "features/admin/admin_common.h"
#include "features/admin/learning/category_sheet.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/admin/learning/learning_row_delegate.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"

#include <QPointer>

QString categoryCardLine(const AdminLearningCategory &category)
{
    return QString::number(category.coursesCount) + QStringLiteral(" courses · ")
        + QString::number(category.videosCount) + QStringLiteral(" lessons · ")
        + QString::number(category.roomsCount) + QStringLiteral(" classes");
}

LearningCategoriesTab::LearningCategoriesTab(QWidget *parent)
    : CardListPage(QStringLiteral("Categories"), parent)
    , m_overview([this] {
        if (m_new) {
            m_new->setVisible(m_overview.canManage());
            if (list()) {
                list()->viewport()->update();
            }
        }
    })
{
    auto *delegate = new LearningRowDelegate<AdminLearningCategory>(
        [this](const AdminLearningCategory &category) {
            learning_rows::Row row { category.name, { categoryCardLine(category) }, {} };
            if (m_overview.canManage()) {
                row.buttons.append({ QStringLiteral("delete_outline"), ThemeColors::danger,
                    QStringLiteral("Move to trash") });
            }
            return row;
        },
        [this](const AdminLearningCategory &category, int) { trash(category); });
    watchList(adminLearningCategoriesProvider,
        Cards<AdminLearningCategory> { .name = QStringLiteral("categoryList"),
            .emptyText = QStringLiteral("No categories yet."),
            .delegate = delegate,
            .text = [](const AdminLearningCategory &c) -> QString {
                return c.name + QStringLiteral(", ") + categoryCardLine(c);
            },
            .open =
                [this, delegate](const AdminLearningCategory &c) {
                    if (!delegate->takeButtonPress() && m_overview.canManage()) {
                        edit(c);
                    }
                } });
    m_new = setPrimaryAction(
        QStringLiteral("Category"), QStringLiteral("add"), [this] { edit(std::nullopt); });
    m_new->setObjectName(QStringLiteral("newCategory"));
    m_new->setVisible(m_overview.canManage());
}

LearningCategoriesTab::~LearningCategoriesTab() = default;

void LearningCategoriesTab::edit(std::optional<AdminLearningCategory> category)
{
    QPointer<LearningCategoriesTab> self(this);
    ProviderContainer *container = &providers();
    const bool isNew = !category;
    const std::optional<qint64> id = category ? std::optional(category->id) : std::nullopt;
    const std::optional<qint64> position
        = category ? std::optional(category->position) : std::nullopt;
    CategoryText typed { category ? category->name : QString(),
        category ? category->description.value_or(QString()) : QString() };
    learning_feedback::run(
        this, [self, container, isNew, id, position, typed]() mutable -> QCoro::Task<> {
            // Asked again after each refusal, holding what was typed.
            while (self) {
                QWidget *anywhere = self.data();
                const std::optional<CategoryText> answer
                    = co_await CategorySheet::ask(anywhere, isNew, typed);
                if (!answer) {
                    co_return;
                }
                typed = *answer;
                const QString name = typed.name.trimmed();
                if (name.isEmpty()) {
                    co_return;
                }
                const QString description = typed.description.trimmed();
                const std::optional<QString> sentDescription
                    = description.isEmpty() ? std::nullopt : std::optional(description);
                try {
                    const QString notice = co_await container->read(adminLearningRepositoryProvider)
                                               .saveCategory(id, name, sentDescription, position);
                    learning_feedback::tell(self.data(), notice);
                    container->invalidate(adminLearningCategoriesProvider);
                    co_return;
                } catch (const ApiException &error) {
                    learning_feedback::tell(self.data(), learning_feedback::errorText(error));
                }
            }
        });
}

void LearningCategoriesTab::trash(const AdminLearningCategory &category)
{
    QPointer<LearningCategoriesTab> self(this);
    ProviderContainer *container = &providers();
    const qint64 id = category.id;
    runWithReason(
        this, QStringLiteral("Move to trash"),
        QStringLiteral("Move \"") + category.name + QStringLiteral("\" to trash"), {},
        [self, container, id](QString reason) -> QCoro::Task<> {
            const QString notice = co_await container->read(adminLearningRepositoryProvider)
                                       .deleteCategory(id, std::move(reason));
            learning_feedback::tell(self.data(), notice);
            container->invalidate(adminLearningCategoriesProvider);
        },
        learning_feedback::options(this));
}
