#include "features/admin/learning/topic_sheet.h"

#include "core/providers/provider_container.h"
#include "data/admin/admin_learning_extras_api.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/forms/form_sheet.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

TopicSheet::TopicSheet(const std::vector<LearningPick> &courses, std::optional<qint64> course,
    const LearningTopic *topic, QWidget *parent)
    : QWidget(parent)
    , m_form(new FormFrame(
          { .submitLabel = topic ? QStringLiteral("Save topic") : QStringLiteral("Add topic"),
              .failures = { .where = FormFrame::Failures::Where::fieldNotice } }))
{
    if (topic) {
        m_id = topic->id;
    }
    form_sheet::layOut(this, topic ? QStringLiteral("Edit topic") : QStringLiteral("Add topic"),
        QStringLiteral("topicHeading"), m_form);
    if (!topic) {
        m_course = new FormChoice(QStringLiteral("Course"));
        m_course->setObjectName(QStringLiteral("topicCourse"));
        FormChoice::Entries entries;
        for (const LearningPick &pick : courses) {
            entries.append({ pick.title, pick.id });
        }
        m_course->setEntries(QStringLiteral("—"), entries);
        m_course->select(course ? QVariant(*course) : QVariant());
        m_form->addWidget(m_course);
    }
    m_title = m_form->addField(QStringLiteral("title"), QStringLiteral("Title"));
    m_description = m_form->addTextArea(
        QStringLiteral("description"), QStringLiteral("Description (optional)"), 3, 3);
    m_position
        = m_form->addField(QStringLiteral("position"), QStringLiteral("Position (optional)"));
    m_position->setHelp(QStringLiteral("Empty = at the end"));
    if (topic) {
        m_title->setText(topic->title);
        m_description->setText(topic->description);
        m_position->setText(topic->position);
    }
    m_form->setOnSubmit([this] { save(); });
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
    bool whole = false;
    const qint64 position = m_position->text().trimmed().toLongLong(&whole);
    if (whole) {
        body.position = position;
    }
    return body;
}

void TopicSheet::save()
{
    // Nothing to send yet: a new topic needs its course, every topic a title.
    if (m_title->text().trimmed().isEmpty() || (m_course && !m_course->value().isValid())) {
        return;
    }
    QPointer<TopicSheet> self(this);
    ProviderContainer *container = &providers();
    const std::optional<qint64> id = m_id;
    TopicBody sent = body();
    m_form->run([self, container, id, sent]() -> QCoro::Task<> {
        const QString notice
            = co_await container->read(learningExtrasRepositoryProvider).saveTopic(id, sent);
        if (self) {
            self->m_notice = notice;
            BottomSheet::closeSheetOf(self, true);
        }
    });
}

QCoro::Task<std::optional<QString>> TopicSheet::edit(QWidget *anywhere,
    std::vector<LearningPick> courses, std::optional<qint64> course,
    std::optional<LearningTopic> topic)
{
    QPointer<TopicSheet> sheet = new TopicSheet(courses, course, topic ? &*topic : nullptr);
    const QVariant saved = co_await BottomSheet::open(anywhere, sheet.data());
    if (!saved.toBool() || !sheet) {
        co_return std::nullopt;
    }
    co_return sheet->notice();
}
