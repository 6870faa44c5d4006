#include "features/admin/learning/learning_topics_tab.h"

#include "core/providers/provider_container.h"
#include "features/admin/admin_action.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/admin/learning/topic_sheet.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_choice.h"
#include "widgets/quib/quib_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace learning_topics_tab {

const QColor kRemoveRed = QColor(0xDC, 0x26, 0x26);

} // namespace learning_topics_tab

using namespace learning_extras;

LearningTopicsTab::LearningTopicsTab(QWidget *parent)
    : ExtrasListTab(parent)
{
    QPointer<LearningTopicsTab> self(this);
    m_list = newList<LearningTopic, LearningTopicsPage>({ .load
        =
            [self](const AdminPageQuery &query) {
                const std::optional<qint64> course = self ? self->m_course : std::nullopt;
                return listPage<LearningTopic>(
                    providers().read(learningExtrasRepositoryProvider).topics(course, query.page));
            },
        .row = [this](const LearningTopic &topic,
                   const AdminPagedReload &reload) { return row(topic, reload); },
        .header = [this](const List::Page *first,
                      const AdminPagedReload &reload) { return header(first, reload); },
        .emptyText = QStringLiteral("No topics yet.") });
    m_list->setObjectName(QStringLiteral("topicsList"));
    setList(m_list);
    showData(m_list);
}

LearningTopicsTab::~LearningTopicsTab() = default;

std::vector<LearningPick> LearningTopicsTab::courses() const
{
    const List::Page *first = m_list ? m_list->firstPage() : nullptr;
    return first ? first->extra.courses : std::vector<LearningPick> {};
}

QWidget *LearningTopicsTab::header(const List::Page *first, const AdminPagedReload &reload)
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 8);
    line->setSpacing(8);
    auto *choice = new FormChoice(QStringLiteral("Course"));
    choice->setObjectName(QStringLiteral("topicsCourse"));
    choice->setAccessibleName(QStringLiteral("Course"));
    FormChoice::Entries entries;
    if (first) {
        for (const LearningPick &course : first->extra.courses) {
            entries.append({ course.title, course.id });
        }
    }
    choice->setEntries(QStringLiteral("All courses"), entries);
    choice->hold(m_course ? QVariant(*m_course) : QVariant(), QStringLiteral("Course"));
    choice->setOnChosen([this, reload](const QVariant &value) {
        m_course = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        reload();
    });
    line->addWidget(choice, 1);
    if (first && first->extra.canManage) {
        auto *add = new QToolButton;
        add->setObjectName(QStringLiteral("addTopic"));
        add->setToolTip(QStringLiteral("Add topic"));
        add->setAccessibleName(QStringLiteral("Add topic"));
        add->setIcon(Icons::icon(u"add", ThemeColors::onPrimary));
        add->setIconSize(QSize(20, 20));
        add->setFixedSize(40, 40);
        add->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 10px; }")
                               .arg(ThemeColors::primary.name()));
        connect(add, &QToolButton::clicked, this, [this] { edit(std::nullopt); });
        line->addWidget(add, 0, Qt::AlignBottom);
    }
    return box;
}

QWidget *LearningTopicsTab::row(const LearningTopic &topic, const AdminPagedReload &reload)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(bold(topic.position + QStringLiteral(". ") + topic.title));
    const QString &course = topic.courseTitle;
    column->addWidget(sub((course.isEmpty() ? QStringLiteral("—") : course) + QStringLiteral(" · ")
        + topic.lessons + QStringLiteral(" lessons")));
    if (!topic.description.isEmpty()) {
        column->addWidget(sub(topic.description));
    }
    if (canManage(m_list) && topic.id) {
        auto *actions = new QHBoxLayout;
        actions->addStretch(1);
        QuibButton *editButton = textButton(QStringLiteral("Edit"), [this, topic] { edit(topic); });
        editButton->setObjectName(QStringLiteral("editTopic"));
        actions->addWidget(editButton);
        QuibButton *deleteButton = textButton(
            QStringLiteral("Delete"), [this, topic, reload] { remove(topic, reload); },
            learning_topics_tab::kRemoveRed);
        deleteButton->setObjectName(QStringLiteral("deleteTopic"));
        actions->addWidget(deleteButton);
        column->addLayout(actions);
    }
    return card(content);
}

void LearningTopicsTab::edit(std::optional<LearningTopic> topic)
{
    // The sheet saves itself and stays open over a refusal; what the server said then shows
    // here, and the list loads again.
    AdminAction(this)
        .reload([this] { m_list->reload(); })
        .sendAnswer<QString>(
            [choices = courses(), course = m_course, topic](QWidget *page, std::optional<QString>) {
                return TopicSheet::edit(page, choices, course, topic);
            },
            [](QString said) -> QCoro::Task<QString> { co_return said; });
}

void LearningTopicsTab::remove(const LearningTopic &topic, const AdminPagedReload &reload)
{
    const std::optional<qint64> id = topic.id;
    if (!id) {
        return;
    }
    QString hint = QStringLiteral("Why? ");
    if (!topic.deleteImpact.isEmpty()) {
        hint += u'\n' + topic.deleteImpact.join(u'\n');
    }
    AdminAction(this)
        .text(learning_extras::reasonQuestion(
            QStringLiteral("Delete topic"), hint, QStringLiteral("Delete")))
        .reload(reload)
        .sendText([topicId = *id](QString reason) {
            return learning_feedback::worded(
                providers().read(learningExtrasRepositoryProvider).deleteTopic(topicId, reason));
        });
}
