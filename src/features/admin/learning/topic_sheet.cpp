#include "features/admin/learning/topic_sheet.h"

#include "core/json.h"
#include "core/providers/provider_container.h"
#include "data/admin_learning_extras_api.h"
#include "theme/theme_colors.h"
#include "widgets/bottom_sheet.h"
#include "widgets/form_choice.h"
#include "widgets/form_field.h"
#include "widgets/form_frame.h"
#include "widgets/form_sheet.h"
#include "widgets/labels.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

TopicSheet::TopicSheet(
    const Json &courses, std::optional<qint64> course, const Json *topic, QWidget *parent)
    : QWidget(parent)
    , m_form(new FormFrame(
          { .submitLabel = topic ? QStringLiteral("Save topic") : QStringLiteral("Add topic"),
              .failures = { .where = FormFrame::Failures::Where::fieldNotice } }))
{
    if (topic) {
        m_id = extrasWholeNumber(*topic, "id");
    }
    form_sheet::layOut(this, topic ? QStringLiteral("Edit topic") : QStringLiteral("Add topic"),
        QStringLiteral("topicHeading"), m_form);
    if (!topic) {
        m_course = new FormChoice(QStringLiteral("Course"));
        m_course->setObjectName(QStringLiteral("topicCourse"));
        FormChoice::Entries entries;
        if (courses.is_array()) {
            for (const Json &entry : courses) {
                if (const std::optional<qint64> id = extrasWholeNumber(entry, "id")) {
                    entries.append({ json::textForm(entry, "title"), *id });
                }
            }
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
        m_title->setText(json::textForm(*topic, "title"));
        m_description->setText(json::textForm(*topic, "description"));
        m_position->setText(json::textForm(*topic, "position"));
    }
    m_form->setOnSubmit([this] { save(); });
}

TopicSheet::~TopicSheet() = default;

Json TopicSheet::body() const
{
    Json body = Json::object();
    if (m_course) {
        const QVariant course = m_course->value();
        body["learning_course_id"] = course.isValid() ? Json(course.toLongLong()) : Json();
    }
    body["title"] = m_title->text().trimmed().toStdString();
    const QString description = m_description->text().trimmed();
    body["description"] = description.isEmpty() ? Json() : Json(description.toStdString());
    bool whole = false;
    const qint64 position = m_position->text().trimmed().toLongLong(&whole);
    body["position"] = whole ? Json(position) : Json();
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
    Json sent = body();
    m_form->run([self, container, id, sent]() -> QCoro::Task<> {
        const QString notice
            = co_await container->read(learningExtrasRepositoryProvider).saveTopic(id, sent);
        if (self) {
            self->m_notice = notice;
            BottomSheet::closeSheetOf(self, true);
        }
    });
}

QCoro::Task<std::optional<QString>> TopicSheet::edit(
    QWidget *anywhere, Json courses, std::optional<qint64> course, std::optional<Json> topic)
{
    QPointer<TopicSheet> sheet = new TopicSheet(courses, course, topic ? &*topic : nullptr);
    const QVariant saved = co_await BottomSheet::open(anywhere, sheet.data());
    if (!saved.toBool() || !sheet) {
        co_return std::nullopt;
    }
    co_return sheet->notice();
}
