/*
 * Lists topics for one course or for all, and lets those the server allows add, edit and delete
 * them. The chosen course lives in adminTopicsCourseProvider: choosing another one changes it,
 * which makes adminTopicsProvider fetch page 1 again. That first page also feeds the header,
 * bringing the course choices and the right to manage. Editing and deleting go through
 * AdminAction, which refreshes the list provider afterwards.
 */
#include "features/admin/learning/learning_topics_tab.h"

#include "core/providers/provider_container.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_common.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/admin/learning/topic_sheet.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_choice.h"
#include "widgets/lists/card_list_view.h"

#include <QHBoxLayout>
#include <QToolButton>

const StateProvider<std::optional<qint64>> adminTopicsCourseProvider { std::nullopt };

const FutureProvider<LearningTopicsList> adminTopicsProvider([](Ref ref) {
    // Watching the course reruns this fetch whenever it changes; the repository is only read, so
    // it triggers nothing.
    const std::optional<qint64> course = ref.watch(adminTopicsCourseProvider);
    return learning_extras::listed(ref.read(learningExtrasRepositoryProvider).topics(course, 1));
});

namespace learning_topics_tab {

const QString kEdit = QStringLiteral("Edit");
const QString kDelete = QStringLiteral("Delete");

// Position "3" and title "Loops" give "3. Loops".
QString titleOf(const LearningTopic &topic)
{
    return topic.position + QStringLiteral(". ") + topic.title;
}

QString courseLine(const LearningTopic &topic)
{
    const QString &course = topic.courseTitle;
    return (course.isEmpty() ? QStringLiteral("—") : course) + QStringLiteral(" · ") + topic.lessons
        + QStringLiteral(" lessons");
}

} // namespace learning_topics_tab

using namespace learning_topics_tab;

LearningTopicsTab::LearningTopicsTab(QWidget *parent)
    : ExtrasListPage(QStringLiteral("Topics"), parent)
    , m_choice(new FormChoice(QStringLiteral("Course")))
    , m_add(new QToolButton)
    , m_delegate(nullptr)
{
    // The provider outlives the tab, so an earlier tab's course is cleared here, before
    // watchExtras below starts on the list.
    providers().set(adminTopicsCourseProvider, std::optional<qint64>());

    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(16, 12, 16, 8);
    line->setSpacing(8);
    m_choice->setObjectName(QStringLiteral("topicsCourse"));
    m_choice->setAccessibleName(QStringLiteral("Course"));
    // Only "All courses" can be offered until showFirst gets the course list with the first page.
    m_choice->setEntries(QStringLiteral("All courses"), {});
    m_choice->setOnChosen([](const QVariant &value) {
        // An invalid QVariant stands for "All courses" and becomes nullopt.
        const std::optional<qint64> course
            = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        // Choosing the course already shown would leave the provider's value as it is, so the list
        // is reloaded directly instead.
        if (course == providers().read(adminTopicsCourseProvider)) {
            reloadList(adminTopicsProvider);
        } else {
            providers().set(adminTopicsCourseProvider, course);
        }
    });
    line->addWidget(m_choice, 1);
    m_add->setObjectName(QStringLiteral("addTopic"));
    m_add->setToolTip(QStringLiteral("Add topic"));
    m_add->setAccessibleName(QStringLiteral("Add topic"));
    m_add->setIcon(Icons::icon(u"add", ThemeColors::onPrimary));
    m_add->setIconSize(QSize(20, 20));
    m_add->setFixedSize(40, 40);
    m_add->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 10px; }")
                             .arg(ThemeColors::primary.name()));
    // Stays hidden until a first page says that the user may manage topics.
    m_add->hide();
    connect(m_add, &QToolButton::clicked, this, [this] { edit(std::nullopt); });
    line->addWidget(m_add, 0, Qt::AlignBottom);
    addHeader(box);

    using Delegate = AdminCardDelegate<Row>;
    m_delegate = new Delegate({ .title = [](const Row &r) { return titleOf(r.row); },
        .subtitle = [](const Row &r) -> QList<Delegate::Line> {
            QList<Delegate::Line> lines { { courseLine(r.row), CardDelegate::smallColor() } };
            if (!r.row.description.isEmpty()) {
                lines.append({ r.row.description, CardDelegate::smallColor() });
            }
            return lines;
        },
        .buttons = [this](const Row &r) -> QList<Delegate::Button> {
            // Asked again for each row, so the buttons follow the latest first page. A topic
            // without an id gets none, as remove could not name it to the server.
            if (!canManage() || !r.row.id) {
                return {};
            }
            return { { kEdit, { kEdit, {}, card_buttons::Style::text } },
                { kDelete, { kDelete, {}, card_buttons::Style::dangerText } } };
        },
        .onButton =
            [this](const Row &r, const QString &name) {
                // The row offers just two buttons, so any other name means "Delete"; a third
                // button needs its own branch here.
                if (name == kEdit) {
                    edit(r.row);
                } else {
                    remove(r.row);
                }
            } });
    watchExtras<LearningTopicsPage>(
        adminTopicsProvider,
        [](ProviderContainer &c, qint64 page) {
            // The course is read at the time of the call, so further pages are fetched for the
            // course chosen then.
            return c.read(learningExtrasRepositoryProvider)
                .topics(c.read(adminTopicsCourseProvider), page);
        },
        { .name = QStringLiteral("topicsList"),
            .emptyText = QStringLiteral("No topics yet."),
            .delegate = m_delegate,
            .text = [](const Row &r) -> QString {
                return titleOf(r.row) + QStringLiteral(", ") + courseLine(r.row);
            } },
        [this](const LearningTopicsPage &first) { showFirst(first); });
}

LearningTopicsTab::~LearningTopicsTab() = default;

std::optional<qint64> LearningTopicsTab::course() const
{
    return providers().read(adminTopicsCourseProvider);
}

// The pointer leads into the value held by the provider. Use it at once and don't keep it across a
// reload; edit copies the courses out for that reason.
const LearningTopicsPage *LearningTopicsTab::firstPage() const
{
    const AsyncValue<LearningTopicsList> &value = providers().read(adminTopicsProvider);
    return value.hasValue() ? &value.value().meta : nullptr;
}

// False until a first page has come, so nothing can be managed while the tab first loads.
bool LearningTopicsTab::canManage() const
{
    const LearningTopicsPage *first = firstPage();
    return first && first->canManage;
}

admin_person_card::Layout LearningTopicsTab::rowLayout(int row) const
{
    return layoutOf(m_delegate, row);
}

// Runs with the first page and brings the header in line with it.
void LearningTopicsTab::showFirst(const LearningTopicsPage &first)
{
    FormChoice::Entries entries;
    for (const LearningPick &course : first.courses) {
        entries.append({ course.title, course.id });
    }
    m_choice->setEntries(QStringLiteral("All courses"), entries);
    // The entries were just replaced, so the choice is given its course again from the provider.
    // No course goes in as an invalid QVariant, the same form the chosen callback turns back into
    // nullopt.
    const std::optional<qint64> chosen = course();
    m_choice->hold(chosen ? QVariant(*chosen) : QVariant(), QStringLiteral("Course"));
    m_add->setVisible(first.canManage);
    // The rows' buttons depend on canManage, which this page may have changed even where the
    // topics themselves are the same.
    repaintRows();
}

// Without a topic the sheet adds one; with a topic it edits that one. The courses, the current
// course and the topic are captured by value, so the sheet does not depend on the list, which may
// reload while it is open. Before a first page the course choices are empty.
void LearningTopicsTab::edit(std::optional<LearningTopic> topic)
{
    const LearningTopicsPage *first = firstPage();
    // The sheet saves itself and stays open over a refusal; what the server said then shows
    // here, and the list loads again.
    AdminAction(this)
        .refresh({ adminTopicsProvider })
        .sendAnswer<QString>(
            [choices = first ? first->courses : std::vector<LearningPick> {}, course = course(),
                topic](QWidget *page, std::optional<QString>) {
                return TopicSheet::edit(page, choices, course, topic);
            },
            [](QString said) -> QCoro::Task<QString> { co_return said; });
}

void LearningTopicsTab::remove(const LearningTopic &topic)
{
    const std::optional<qint64> id = topic.id;
    if (!id) {
        return;
    }
    // The server's impact lines go under the question: "3 lessons" and "1 quiz" give "Why? ", then
    // each on its own line.
    QString hint = QStringLiteral("Why? ");
    if (!topic.deleteImpact.isEmpty()) {
        hint += u'\n' + topic.deleteImpact.join(u'\n');
    }
    AdminAction(this)
        .text(admin_common::reasonQuestion(
            QStringLiteral("Delete topic"), hint, QStringLiteral("Delete"), 3))
        .refresh({ adminTopicsProvider })
        .sendText([topicId = *id](QString reason) {
            return learning_feedback::worded(
                providers().read(learningExtrasRepositoryProvider).deleteTopic(topicId, reason));
        });
}
