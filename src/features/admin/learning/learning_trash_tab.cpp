/*
 * Shows deleted items one type at a time and restores them or deletes them for good. The type bar
 * writes the chosen type into adminTrashQueryProvider, and the page that arrives in
 * adminTrashListProvider fills both the cards and the header. showPage also remembers which type
 * that page holds, because restore and purge must send the type along with the item's id. Both
 * build on trashAction, so they refresh the same providers.
 */
#include "features/admin/learning/learning_trash_tab.h"

#include "core/format.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/admin/learning/learning_list_query.h"
#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

// Empty when the deletion time is unknown; the card then drops its subtitle and the row text its
// comma.
QString trashItemLine(const TrashItem &item)
{
    return item.deletedAt
        ? QStringLiteral("Deleted ") + format::dateTime(*item.deletedAt, u"d MMM y")
        : QString();
}

namespace learning_trash_tab {

const QString kRestore = QStringLiteral("Restore");
const QString kPurge = QStringLiteral("Delete for good");

} // namespace learning_trash_tab

using namespace learning_trash_tab;

LearningTrashTab::LearningTrashTab(QWidget *parent)
    : CardListPage(QStringLiteral("Trash"), parent)
    , m_types(new AdminFilterBar({}, std::nullopt,
          [this](const AdminFilterKey &key) {
              // An empty key names no type, so it leaves the query alone.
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
    // The query outlives the tab, so it is reset before watchList below starts on the list;
    // otherwise a new tab would open with the last one's filter.
    providers().set(adminTrashQueryProvider, LearningListQuery());
    using Delegate = AdminCardDelegate<TrashItem>;
    m_delegate = new Delegate({ .title = &TrashItem::label,
        .subtitle = [](const TrashItem &item) -> QList<Delegate::Line> {
            const QString line = trashItemLine(item);
            if (line.isEmpty()) {
                return {};
            }
            return { { line, CardDelegate::smallColor() } };
        },
        .buttons = [](const TrashItem &) -> QList<Delegate::Button> {
            return {
                { kRestore,
                    { QString(), QStringLiteral("restore"), card_buttons::Style::successText } },
                { kPurge,
                    { QString(), QStringLiteral("delete_forever"),
                        card_buttons::Style::dangerText } }
            };
        },
        .onButton =
            [this](const TrashItem &item, const QString &name) {
                // Any name but "Restore" deletes for good, so a further button needs its own
                // branch before this else.
                if (name == kRestore) {
                    restore(item);
                } else {
                    purge(item);
                }
            } });
    watchList(adminTrashListProvider, &TrashPage::data,
        Cards<TrashItem> { .name = QStringLiteral("trashList"),
            .emptyText = QStringLiteral("The trash is empty."),
            .delegate = m_delegate,
            .text = [](const TrashItem &item) -> QString {
                const QString line = trashItemLine(item);
                return line.isEmpty() ? item.label : item.label + QStringLiteral(", ") + line;
            } });
    // watchList takes just the rows from the page; the type bar and the retention line need a
    // watch of their own. The direct call after it shows a page that is already loaded.
    m_pageWatch = providers().listen(adminTrashListProvider, [this] { showPage(); });
    showPage();
}

LearningTrashTab::~LearningTrashTab() = default;

admin_person_card::Layout LearningTrashTab::rowLayout(int row) const
{
    return m_delegate->layoutInView(list(), row);
}

void LearningTrashTab::choose(const TrashTypeKey &type)
{
    // Works on a copy and changes the filter alone, so the rest of the query is kept.
    LearningListQuery query = providers().read(adminTrashQueryProvider);
    query.filter = type;
    providers().set(adminTrashQueryProvider, std::move(query));
}

const TrashTypeKey &LearningTrashTab::chosenType() const
{
    return providers().read(adminTrashQueryProvider).filter;
}

void LearningTrashTab::showPage()
{
    const AsyncValue<TrashPage> &value = providers().read(adminTrashListProvider);
    // Without a page the header keeps its last types, selection and retention text.
    if (!value.hasValue()) {
        return;
    }
    const TrashPage &page = value.value();
    AdminFilterOptions options;
    // Label "Courses" with count 3 reads "Courses (3)".
    for (const TrashType &type : page.types) {
        options.append(
            { type.key, type.label + QStringLiteral(" (") + QString::number(type.count) + u')' });
    }
    m_types->setOptions(options);
    // The selection comes from the page, not from the query, so the bar marks a type even when the
    // query names none.
    m_types->setSelected(page.type);
    // Kept for restore and purge: the query may already name another type while these rows are
    // still on screen.
    m_shownType = page.type;
    m_retention->setText(QStringLiteral("Items are deleted for good after ")
        + QString::number(page.retentionDays) + QStringLiteral(" days."));
}

void LearningTrashTab::restore(const TrashItem &item)
{
    // Type and id are copied at the click, so a page arriving later cannot change which item is
    // meant.
    trashAction().send([type = m_shownType, id = item.id] {
        return learning_feedback::worded(
            providers().read(adminLearningRepositoryProvider).restore(type, id));
    });
}

void LearningTrashTab::purge(const TrashItem &item)
{
    // Asks for a reason first and sends it with the request. The type and id are fixed before the
    // question opens, so they still match the item it names if the list changes meanwhile.
    trashAction()
        .reason(QStringLiteral("Delete"),
            QStringLiteral("Delete \"") + item.label + QStringLiteral("\" for good?"))
        .sendText([type = m_shownType, id = item.id](QString reason) {
            return learning_feedback::worded(
                providers().read(adminLearningRepositoryProvider).purge(type, id, reason));
        });
}

AdminAction LearningTrashTab::trashAction()
{
    // A restored course or category shows in its list again.
    return AdminAction(this).refresh({ adminLearningTrashProvider, adminTrashListProvider,
        adminCoursesProvider, adminCourseListProvider, adminLearningCategoriesProvider });
}
