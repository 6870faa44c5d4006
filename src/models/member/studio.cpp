/*
 * Turns the teaching studio's reply into typed records, records into form values, and form values
 * into request bodies. StudioHome::fromJson() takes in the whole reply and builds the classes, the
 * videos and the form choices from it. Each class and video also holds its JSON object behind a
 * shared, read-only pointer, because fromRoom() and fromVideo() need values that have no field in
 * the record. A form is a separate set of values: changing it leaves the record alone, and body()
 * writes out what the form holds at that moment.
 */
#include "models/member/studio.h"

#include "core/format.h"
#include "core/json.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace studio_records {

// The general template has no body; the two specialisations below are what choices() can use, and
// a list with another value type would not link.
template <typename V> V choiceValue(JsonView obj, std::string_view key);

template <> qint64 choiceValue<qint64>(JsonView obj, std::string_view key)
{
    return json::requiredInteger(obj, key);
}

template <> QString choiceValue<QString>(JsonView obj, std::string_view key)
{
    return json::requiredText(obj, key);
}

// One list of the "options" object; missing means empty.
template <typename V>
std::vector<Choice<V>> choices(JsonView options, std::string_view list, std::string_view valueKey,
    std::string_view labelKey, bool withCategory = false)
{
    // Entries keep the order of the reply, and one bad entry fails the whole list instead of being
    // skipped.
    const auto entries = json::objectList(options, list);
    std::vector<Choice<V>> result;
    result.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            Choice<V> choice;
            choice.value = choiceValue<V>(entries[i], valueKey);
            choice.label = json::requiredText(entries[i], labelKey);
            // This check is compiled for ids alone, since a text value cannot be compared with a
            // number. The lookup below can be dereferenced because choiceValue() has already
            // thrown if the key was missing.
            if constexpr (std::is_same_v<V, qint64>) {
                // A course is chosen by its exact id; 2.5 names no course.
                const JsonView value = *entries[i].find(valueKey);
                // A real is accepted when it equals the integer read from it: 7.0 passes as 7,
                // while 2.5 differs from any whole number and throws. Categories skip this check
                // because withCategory is false for them.
                if (withCategory && value.kind() == JsonView::Kind::Real
                    && value.real() != double(choice.value)) {
                    throw JsonParseError(std::string(valueKey), "expected a whole number");
                }
            }
            if (withCategory) {
                choice.categoryId = json::optionalInteger(entries[i], "learning_category_id");
            }
            result.push_back(std::move(choice));
        } catch (const JsonParseError &e) {
            // Adds the list name and the zero-based index to the error, so a fault in the third
            // course is reported under "courses" at 2.
            throw e.inside(list, i);
        }
    }
    return result;
}

// The object as sent, shared by the copies of a record.
std::shared_ptr<const Json> kept(JsonView obj)
{
    // Copies of a record share this one object, which is why it is const: a change through one
    // copy would show in the others.
    return std::make_shared<const Json>(json::tree(obj));
}

// Gives the form readers an object even for a record that was not parsed, so their lookups fall
// back to defaults. With a kept object, the reference lasts only as long as some record still
// holds the pointer.
const Json &keptOrEmpty(const std::shared_ptr<const Json> &kept)
{
    static const Json empty = Json::object();
    return kept ? *kept : empty;
}

bool sameJson(const std::shared_ptr<const Json> &a, const std::shared_ptr<const Json> &b)
{
    // Covers copies of one record without a deep comparison, and also two records that both hold
    // nothing.
    if (a == b) {
        return true;
    }
    // Separately parsed objects are compared by content. A missing object differs from a present
    // one, even an empty one.
    return a && b && *a == *b;
}

// "10:30" or "10:30:00": the hour and minute of the first two parts.
QTime readTime(const QString &text)
{
    const QStringList parts = text.split(u':');
    bool hourOk = false;
    bool minuteOk = false;
    // With fewer than two parts both flags stay false, so "10" is rejected below. A third part is
    // ignored: "10:30:45" gives 10:30.
    const int hour = parts.size() >= 2 ? parts[0].toInt(&hourOk, 10) : 0;
    const int minute = parts.size() >= 2 ? parts[1].toInt(&minuteOk, 10) : 0;
    const QTime time(hour, minute);
    // The flags catch parts that are not numbers; isValid() catches numbers outside the clock,
    // such as "24:00".
    if (!hourOk || !minuteOk || !time.isValid()) {
        throw JsonParseError("scheduled_time", "expected a time of day");
    }
    return time;
}

// The length as the server wrote it, a whole real without its fraction.
QString durationText(JsonView obj)
{
    const std::optional<JsonView> found = obj.find("duration_minutes");
    if (!found || found->isNull()) {
        return QStringLiteral("60");
    }
    if (found->kind() == JsonView::Kind::Real) {
        const double value = found->real();
        // 90.0 becomes "90", while 90.5 goes on to textForm() with its fraction. The size limit
        // keeps the cast below within the range of qint64.
        if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15) {
            return QString::number(qint64(value));
        }
    }
    return json::textForm(*found);
}

// An unset id is written as an explicit null, so its key is still present in the body.
Json optionalId(const std::optional<qint64> &id)
{
    return id ? Json(*id) : Json(nullptr);
}

} // namespace studio_records

// ---- records --------------------------------------------------------------------------------

StudioOptions StudioOptions::fromJson(JsonView json)
{
    using studio_records::choices;
    const JsonView obj = json::object(json);
    StudioOptions options;
    options.categories = choices<qint64>(obj, "categories", "id", "name");
    // The last argument marks the list as courses: it turns on the whole-number check and the
    // reading of each course's category.
    options.courses = choices<qint64>(obj, "courses", "id", "title", true);
    options.roomAccess = choices<QString>(obj, "room_access", "value", "label");
    options.videoVisibility = choices<QString>(obj, "video_visibility", "value", "label");
    // Each bound falls back on its own: a reply with just "max" of 240 gives a range of 5 to 240.
    if (const std::optional<JsonView> duration = json::optionalObject(obj, "duration")) {
        try {
            options.durationMin = json::integer(*duration, "min", options.durationMin);
            options.durationMax = json::integer(*duration, "max", options.durationMax);
        } catch (const JsonParseError &e) {
            throw e.inside("duration");
        }
    }
    return options;
}

std::vector<IdChoice> StudioOptions::coursesOf(std::optional<qint64> categoryId) const
{
    if (!categoryId) {
        return courses;
    }
    std::vector<IdChoice> chosen;
    for (const IdChoice &course : courses) {
        // The wanted category is set by this point, so a course without a category does not match
        // and appears only in the unfiltered list.
        if (course.categoryId == categoryId) {
            chosen.push_back(course);
        }
    }
    return chosen;
}

// With course 7 in category 2, asking for 7 in category 3 gives false, and asking for 7 without a
// category gives true.
bool StudioOptions::offersCourse(qint64 courseId, std::optional<qint64> categoryId) const
{
    return std::any_of(courses.cbegin(), courses.cend(), [&](const IdChoice &course) {
        return course.value == courseId && (!categoryId || course.categoryId == categoryId);
    });
}

StudioRoom StudioRoom::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    StudioRoom room;
    room.id = json::requiredId(obj);
    room.slug = json::text(obj, "slug");
    room.title = json::text(obj, "title");
    // Passing the field's current value as the fallback keeps the default in one place, the
    // struct's declaration.
    room.status = json::text(obj, "status", room.status);
    room.statusLabel = json::text(obj, "status_label");
    room.scheduledAt = json::dateTime(obj, "scheduled_at");
    room.durationMinutes = json::integer(obj, "duration_minutes", room.durationMinutes);
    room.host = json::optionalText(obj, "host");
    room.course = json::optionalText(obj, "course");
    room.canEdit = json::strictBool(obj, "can_edit");
    room.canStart = json::strictBool(obj, "can_start");
    room.canCancel = json::strictBool(obj, "can_cancel");
    (void)json::optionalText(obj, "access"); // the class form reads it
    // RoomForm::fromRoom() depends on this object for the description, the category and course ids
    // and the chat, question and media switches.
    room.m_json = studio_records::kept(obj);
    return room;
}

const Json &StudioRoom::json() const
{
    return studio_records::keptOrEmpty(m_json);
}

// Written by hand because a defaulted comparison would compare m_json by address, making two
// parses of the same reply unequal. A field added to the struct must be added here too.
bool operator==(const StudioRoom &a, const StudioRoom &b)
{
    return a.id == b.id && a.slug == b.slug && a.title == b.title && a.status == b.status
        && a.statusLabel == b.statusLabel && a.scheduledAt == b.scheduledAt
        && a.durationMinutes == b.durationMinutes && a.host == b.host && a.course == b.course
        && a.canEdit == b.canEdit && a.canStart == b.canStart && a.canCancel == b.canCancel
        && studio_records::sameJson(a.m_json, b.m_json);
}

StudioVideo StudioVideo::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    StudioVideo video;
    video.id = json::requiredId(obj);
    video.title = json::text(obj, "title");
    video.status = json::text(obj, "status", video.status);
    video.visibility = json::text(obj, "visibility", video.visibility);
    video.durationLabel = json::optionalText(obj, "duration_label");
    video.thumbnailUrl = json::optionalText(obj, "thumbnail_url");
    video.hasFile = json::strictBool(obj, "has_file");
    video.course = json::optionalText(obj, "course");
    video.category = json::optionalText(obj, "category");
    video.canPublish = json::strictBool(obj, "can_publish");
    (void)json::optionalText(obj, "slug");
    video.m_json = studio_records::kept(obj);
    return video;
}

const Json &StudioVideo::json() const
{
    return studio_records::keptOrEmpty(m_json);
}

// Comparing the kept objects as well means that a change in the description or tags alone, which
// have no field here, still makes two videos differ.
bool operator==(const StudioVideo &a, const StudioVideo &b)
{
    return a.id == b.id && a.title == b.title && a.status == b.status
        && a.visibility == b.visibility && a.durationLabel == b.durationLabel
        && a.thumbnailUrl == b.thumbnailUrl && a.hasFile == b.hasFile && a.course == b.course
        && a.category == b.category && a.canPublish == b.canPublish
        && studio_records::sameJson(a.m_json, b.m_json);
}

StudioHome StudioHome::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    StudioHome home;
    home.canHostRooms = json::strictBool(obj, "can_host_rooms");
    home.canUploadLessons = json::strictBool(obj, "can_upload_lessons");
    home.rooms = json::listOf<StudioRoom>(obj, "rooms");
    home.videos = json::listOf<StudioVideo>(obj, "videos");
    home.options = json::record<StudioOptions>(obj, "options");
    return home;
}

// ---- form values ----------------------------------------------------------------------------

RoomForm RoomForm::fromRoom(const StudioRoom &room)
{
    const Json &obj = room.json();
    RoomForm form;
    form.title = json::text(obj, "title");
    form.description = json::text(obj, "description");
    form.duration = studio_records::durationText(obj);
    form.categoryId = json::optionalInteger(obj, "learning_category_id");
    form.courseId = json::optionalInteger(obj, "learning_course_id");
    form.access = json::text(obj, "access", form.access);
    form.status = json::text(obj, "status", form.status);
    if (const auto date = json::optionalText(obj, "scheduled_date")) {
        const QDate parsed = QDate::fromString(*date, QStringLiteral("yyyy-MM-dd"));
        // A date that does not fit the pattern or the calendar, such as "2025-02-30", leaves the
        // form without a date, whereas an unreadable time below throws.
        form.date = parsed.isValid() ? std::optional<QDate>(parsed) : std::nullopt;
    }
    if (const auto time = json::optionalText(obj, "scheduled_time")) {
        form.time = studio_records::readTime(*time);
    }
    // A switch missing from the reply counts as on, matching the form's own defaults.
    form.chat = json::strictBool(obj, "chat_enabled", true);
    form.questions = json::strictBool(obj, "questions_enabled", true);
    form.participantMedia = json::strictBool(obj, "allow_participant_media", true);
    return form;
}

// " 45 " gives 45; an empty text, "45.5" or a number too large for qint64 gives nothing. The range
// is not checked here, so 0 is returned as a value.
std::optional<qint64> RoomForm::wholeMinutes(const QString &text)
{
    bool ok = false;
    const qint64 minutes = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(minutes) : std::nullopt;
}

// A cancelled class is treated like a draft, so it can be scheduled again from the form.
bool RoomForm::isUnscheduled() const
{
    return status == QLatin1String("draft") || status == QLatin1String("cancelled");
}

Json RoomForm::body(const QString &action) const
{
    using studio_records::optionalId;
    Json body = Json::object();
    body["title"] = title.trimmed().toStdString();
    body["description"] = description.trimmed().toStdString();
    body["learning_category_id"] = optionalId(categoryId);
    body["learning_course_id"] = optionalId(courseId);
    body["access"] = access.toStdString();
    // A length that does not read as a whole number would go out as 60, so the caller has to test
    // wholeMinutes() before building the body.
    body["duration_minutes"] = wholeMinutes(duration).value_or(60);
    // An unset date or time leaves its key out altogether, unlike the ids above, which are sent as
    // null.
    if (date) {
        body["scheduled_date"] = format::serverDate(*date).toStdString();
    }
    if (time) {
        body["scheduled_time"] = format::serverTime(*time).toStdString();
    }
    body["chat_enabled"] = chat;
    body["questions_enabled"] = questions;
    body["allow_participant_media"] = participantMedia;
    body["action"] = action.toStdString();
    // Of the three actions, "schedule" alone asks for a notification; "draft" and "save" send
    // false.
    body["notify"] = action == QLatin1String("schedule");
    return body;
}

// Title, visibility and status come from the parsed fields, with their defaults already applied;
// the description, tags and ids exist only in the kept object.
LessonForm LessonForm::fromVideo(const StudioVideo &video)
{
    const Json &obj = video.json();
    LessonForm form;
    form.title = video.title;
    form.description = json::text(obj, "description");
    form.tags = json::text(obj, "tags");
    form.categoryId = json::optionalInteger(obj, "learning_category_id");
    form.courseId = json::optionalInteger(obj, "learning_course_id");
    form.visibility = video.visibility;
    form.status = video.status;
    form.canPublish = video.canPublish;
    return form;
}

Json LessonForm::body(
    const std::optional<QString> &uploadToken, std::optional<bool> publishNew) const
{
    using studio_records::optionalId;
    Json body = Json::object();
    body["title"] = title.trimmed().toStdString();
    body["description"] = description.trimmed().toStdString();
    body["tags"] = tags.trimmed().toStdString();
    body["learning_category_id"] = optionalId(categoryId);
    body["learning_course_id"] = optionalId(courseId);
    body["visibility"] = visibility.toStdString();
    if (uploadToken) {
        body["upload_token"] = uploadToken->toStdString();
    }
    // There are three cases: unset, for an existing lesson, sends neither key; true sends
    // "publish" with notify on; false sends "draft" with notify off. The form's own status and
    // canPublish are not part of the body.
    if (publishNew) {
        body["action"] = *publishNew ? "publish" : "draft";
        body["notify"] = *publishNew;
    }
    return body;
}
