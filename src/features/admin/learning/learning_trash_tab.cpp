#include "features/admin/learning/learning_trash_tab.h"

#include "core/api_exception.h"
#include "core/format.h"
#include "features/admin/admin_common.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/admin/learning/learning_row_delegate.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

QString trashItemLine(const TrashItem &item)
{
    return item.deletedAt
        ? QStringLiteral("Deleted ") + format::dateTime(*item.deletedAt, u"d MMM y")
        : QString();
}

namespace learning_trash_tab {

enum Button { restoreButton, purgeButton };

learning_rows::Row rowOf(const TrashItem &item)
{
    const QString line = trashItemLine(item);
    return { item.label, line.isEmpty() ? QStringList() : QStringList { line },
        { { QStringLiteral("restore"), ThemeColors::success, QStringLiteral("Restore") },
            { QStringLiteral("delete_forever"), ThemeColors::danger,
                QStringLiteral("Delete for good") } } };
}

} // namespace learning_trash_tab

using namespace learning_trash_tab;

LearningTrashTab::LearningTrashTab(QWidget *parent)
    : CardListPage(QStringLiteral("Trash"), parent)
    , m_types(new AdminFilterBar({}, std::nullopt,
          [this](const AdminFilterKey &key) {
              if (key) {
                  choose(key);
              }
          }))
    , m_retention(labels::styled(QString(), { 12, QFont::Normal, ThemeColors::secondary }))
{
    m_types->setObjectName(QStringLiteral("trashTypes"));
    addHeader(m_types);
    auto *line = new QWidget;
    auto *lineRow = new QVBoxLayout(line);
    lineRow->setContentsMargins(16, 0, 16, 4);
    m_retention->setObjectName(QStringLiteral("trashRetention"));
    lineRow->addWidget(m_retention);
    addHeader(line);
    watchList(adminLearningTrashProvider(m_chosen), &TrashPage::data,
        Cards<TrashItem> { .name = QStringLiteral("trashList"),
            .emptyText = QStringLiteral("The trash is empty."),
            .delegate = new LearningRowDelegate<TrashItem>(&rowOf,
                [this](const TrashItem &item, int button) {
                    if (button == restoreButton) {
                        restore(item);
                    } else {
                        purge(item);
                    }
                }),
            .text = [](const TrashItem &item) -> QString {
                const QString line = trashItemLine(item);
                return line.isEmpty() ? item.label : item.label + QStringLiteral(", ") + line;
            } });
    m_pageWatch = providers().listen(adminLearningTrashProvider(m_chosen), [this] { showPage(); });
    showPage();
}

LearningTrashTab::~LearningTrashTab() = default;

void LearningTrashTab::choose(const TrashTypeKey &type)
{
    m_chosen = type;
    const AsyncProvider<TrashPage> provider = adminLearningTrashProvider(type);
    rewatchList(provider);
    m_pageWatch = providers().listen(provider, [this] { showPage(); });
    showPage();
}

void LearningTrashTab::showPage()
{
    const AsyncValue<TrashPage> &value = providers().read(adminLearningTrashProvider(m_chosen));
    if (!value.hasValue()) {
        return;
    }
    const TrashPage &page = value.value();
    AdminFilterOptions options;
    for (const TrashType &type : page.types) {
        options.append(
            { type.key, type.label + QStringLiteral(" (") + QString::number(type.count) + u')' });
    }
    m_types->setOptions(options);
    m_types->setSelected(page.type);
    m_shownType = page.type;
    m_retention->setText(QStringLiteral("Items are deleted for good after ")
        + QString::number(page.retentionDays) + QStringLiteral(" days."));
}

void LearningTrashTab::restore(const TrashItem &item)
{
    const QString type = m_shownType;
    const qint64 id = item.id;
    act([type, id](AdminLearningRepository &repository) { return repository.restore(type, id); });
}

void LearningTrashTab::purge(const TrashItem &item)
{
    QPointer<LearningTrashTab> self(this);
    const QString type = m_shownType;
    const qint64 id = item.id;
    runWithReason(this, QStringLiteral("Delete"),
        QStringLiteral("Delete \"") + item.label + QStringLiteral("\" for good?"), {},
        [self, type, id](QString reason) -> QCoro::Task<> {
            if (self) {
                self->act([type, id, reason](AdminLearningRepository &repository) {
                    return repository.purge(type, id, reason);
                });
            }
            co_return;
        });
}

void LearningTrashTab::act(std::function<QCoro::Task<QString>(AdminLearningRepository &)> action)
{
    QPointer<LearningTrashTab> self(this);
    ProviderContainer *container = &providers();
    learning_feedback::run(this, [self, container, action]() -> QCoro::Task<> {
        AdminLearningRepository &repository = container->read(adminLearningRepositoryProvider);
        const QString notice = co_await action(repository);
        learning_feedback::tell(self.data(), notice);
        // A restored course or category shows in its list again.
        container->invalidate(adminLearningTrashProvider);
        container->invalidate(adminCoursesProvider);
        container->invalidate(adminLearningCategoriesProvider);
    });
}
