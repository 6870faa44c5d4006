/*
 * Collects a topic's fields in a form sheet and saves them through the learning extras repository.
 * Whether a topic was passed in decides the wording, the presence of the course chooser and the id
 * the save carries. On save the fields are read into one body and sent, and the server's notice is
 * kept on the sheet, where the static opener picks it up after the sheet closes.
 */
#include "features/admin/learning/topic_sheet.h"

#include "core/providers/provider_container.h"
#include "data/admin/admin_learning_extras_repository.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"

#include <QPointer>

TopicSheet::TopicSheet(const std::vector<LearningPick> &courses, std::optional<qint64> course,
    const LearningTopic *topic, QWidget *parent)
    : AdminFormSheet(topic ? QStringLiteral("Edit topic") : QStringLiteral("Add topic"),
        QStringLiteral("topicHeading"),
        { .submitLabel = topic ? QStringLiteral("Save topic") : QStringLiteral("Add topic"),
            .failures = { .where = FormFrame::Failures::Where::fieldNotice } },
        parent)
{
    // An empty id is what marks the save as a new topic.
    if (topic) {
        m_id = topic->id;
    }
    // An existing topic gets no chooser, so `m_course` stays null; `body` and `ready` both test
    // for that before using it.
    if (!topic) {
        m_course = new FormChoice(QStringLiteral("Course"));
        m_course->setObjectName(QStringLiteral("topicCourse"));
        FormChoice::Entries entries;
        for (const LearningPick &pick : courses) {
            entries.append({ pick.title, pick.id });
        }
        m_course->setEntries(QStringLiteral("—"), entries);
        // An invalid value means that no course is chosen, and `ready` then holds the save back.
        m_course->select(course ? QVariant(*course) : QVariant());
        form().addWidget(m_course);
    }
    m_title = form().addField(QStringLiteral("title"), QStringLiteral("Title"));
    m_description = form().addTextArea(
        QStringLiteral("description"), QStringLiteral("Description (optional)"), 3, 3);
    m_position = form().addField(QStringLiteral("position"), QStringLiteral("Position (optional)"));
    m_position->setHelp(QStringLiteral("Empty = at the end"));
    if (topic) {
        m_title->setText(topic->title);
        m_description->setText(topic->description);
        m_position->setText(topic->position);
    }
    setOnSave(
        [this]() -> QCoro::Task<> {
            // The sheet may be gone when the server answers. Everything the request needs is
            // therefore copied into locals before the wait, and the sheet is touched afterwards
            // only if this pointer still holds.
            QPointer<TopicSheet> self(this);
            ProviderContainer *container = &providers();
            const std::optional<qint64> id = m_id;
            const TopicBody sent = body();
            const QString notice
                = co_await container->read(learningExtrasRepositoryProvider).saveTopic(id, sent);
            if (self) {
                self->m_notice = notice;
            }
        },
        [this] { return ready(); });
}

TopicSheet::~TopicSheet() = default;

TopicBody TopicSheet::body() const
{
    TopicBody body;
    if (m_course && m_course->value().isValid()) {
        body.courseId = m_course->value().toLongLong();
    }
    body.title = m_title->text().trimmed();
    const QString description = m_description->text().trimmed();
    if (!description.isEmpty()) {
        body.description = description;
    }
    // The flag is needed because a failed conversion also gives 0: a typed "0" is sent as 0, while
    // an empty field leaves the position unset, which the help text describes as the end.
    bool whole = false;
    const qint64 position = m_position->text().trimmed().toLongLong(&whole);
    if (whole) {
        body.position = position;
    }
    return body;
}

// A title of spaces alone counts as empty, since `body` trims it the same way.
bool TopicSheet::ready() const
{
    return !m_title->text().trimmed().isEmpty() && (!m_course || m_course->value().isValid());
}

QCoro::Task<std::optional<QString>> TopicSheet::edit(QWidget *anywhere,
    std::vector<LearningPick> courses, std::optional<qint64> course,
    std::optional<LearningTopic> topic)
{
    // The constructor copies the topic's id and texts, so the pointer is needed only during this
    // call.
    QPointer<TopicSheet> sheet = new TopicSheet(courses, course, topic ? &*topic : nullptr);
    const QVariant saved = co_await open(anywhere, sheet.data());
    // The notice lives on the sheet, so the sheet must still exist to be asked for it; a dismissed
    // or destroyed sheet gives nothing.
    if (!saved.toBool() || !sheet) {
        co_return std::nullopt;
    }
    co_return sheet->notice();
}
