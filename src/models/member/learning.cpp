/*
 * Turns the learning replies into plain value records, from the small cards up to whole pages. The
 * page records are built out of the card readers: a detail hands its own JSON object to the card's
 * fromJson and then reads its extra keys from that same object, so the card's rules, such as a
 * required slug, apply to the page too. Nested records go through the shared list and record
 * helpers; where a nested object is read by hand, its errors are rethrown with the key it sat
 * under. The readers share no state.
 */
#include "models/member/learning.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

namespace learning_records {

// Categories and instructors list what they offer under the same three keys.
template <typename Detail> void readOffer(JsonView obj, Detail &detail)
{
    // Works for any Detail with these three vectors, so a renamed member must be renamed in both
    // detail types.
    detail.courses = json::listOf<CourseCard>(obj, "courses");
    detail.lessons = json::listOf<LessonCard>(obj, "lessons");
    detail.rooms = json::listOf<RoomCard>(obj, "rooms");
}

} // namespace learning_records

std::optional<NamedRef> NamedRef::maybe(
    JsonView obj, std::string_view key, std::string_view nameKey)
{
    // Unset means that there is no such object. An object without any name still gives a NamedRef,
    // with an empty name, so callers can tell the two apart.
    const std::optional<JsonView> value = json::optionalObject(obj, key);
    if (!value) {
        return std::nullopt;
    }
    try {
        std::optional<QString> name = json::optionalText(*value, nameKey);
        // With the default key the first read was already of "name", so a second would be
        // pointless. Otherwise "name" is read even when the first key gave a text, so its type is
        // checked too: a title of "Algebra" beside a "name" of 5 fails.
        if (nameKey != "name") {
            const std::optional<QString> plainName = json::optionalText(*value, "name");
            name = name ? name : plainName;
        }
        return NamedRef { name.value_or(QString()) };
    } catch (const JsonParseError &e) {
        // The failing read knows only the inner key, so the outer one is added here, for example
        // "host" around "name".
        throw e.inside(key);
    }
}

CourseProgress CourseProgress::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    CourseProgress progress;
    progress.total = json::integer(obj, "total");
    progress.completed = json::integer(obj, "completed");
    // Taken as sent and not worked out from the other two: 3 of 4 lessons completed with no
    // percent sent reads 0.
    progress.percent = json::integer(obj, "percent");
    progress.started = json::strictBool(obj, "started");
    return progress;
}

CourseCard CourseCard::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    CourseCard card;
    card.id = json::integer(obj, "id");
    card.slug = json::requiredText(obj, "slug");
    card.title = json::text(obj, "title");
    card.summary = json::optionalText(obj, "summary");
    card.levelLabel = json::optionalText(obj, "level_label");
    card.thumbnailUrl = json::optionalText(obj, "thumbnail_url");
    // Stays unset when not sent, so an unknown count is not mistaken for a course with 0 lessons.
    card.lessonsCount = json::optionalInteger(obj, "lessons_count");
    card.isEnrolled = json::optionalStrictBool(obj, "is_enrolled");
    card.instructor = NamedRef::maybe(obj, "instructor");
    card.progress = json::optionalRecord<CourseProgress>(obj, "progress");
    return card;
}

RoomCard RoomCard::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    RoomCard room;
    room.id = json::integer(obj, "id");
    room.slug = json::requiredText(obj, "slug");
    room.title = json::text(obj, "title");
    room.status = json::text(obj, "status");
    room.statusLabel = json::text(obj, "status_label");
    room.isLive = json::strictBool(obj, "is_live");
    room.durationMinutes = json::integer(obj, "duration_minutes");
    room.scheduledAt = json::dateTime(obj, "scheduled_at");
    room.host = NamedRef::maybe(obj, "host");
    // A course goes by its title, unlike the host above, and falls back to "name" only without
    // one.
    room.course = NamedRef::maybe(obj, "course", "title");
    return room;
}

LessonProgress LessonProgress::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LessonProgress progress;
    progress.percent = json::integer(obj, "percent");
    progress.completed = json::strictBool(obj, "completed");
    return progress;
}

LessonCard LessonCard::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LessonCard lesson;
    lesson.id = json::integer(obj, "id");
    lesson.slug = json::requiredText(obj, "slug");
    lesson.title = json::text(obj, "title");
    lesson.durationLabel = json::optionalText(obj, "duration_label");
    lesson.thumbnailUrl = json::optionalText(obj, "thumbnail_url");
    lesson.course = NamedRef::maybe(obj, "course", "title");
    lesson.progress = json::optionalRecord<LessonProgress>(obj, "progress");
    return lesson;
}

LearningHome LearningHome::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LearningHome home;
    // The five lists are read independently; nothing here compares them, so a lesson sent under
    // two keys appears in both.
    home.live = json::listOf<RoomCard>(obj, "live");
    home.continueWatching = json::listOf<LessonCard>(obj, "continue_watching");
    home.myCourses = json::listOf<CourseCard>(obj, "my_courses");
    home.upcoming = json::listOf<RoomCard>(obj, "upcoming");
    home.completed = json::listOf<LessonCard>(obj, "completed");
    return home;
}

LearningCategoryCard LearningCategoryCard::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LearningCategoryCard category;
    // Not required here, unlike the slug of a course, lesson or room: a category without one still
    // parses, with an empty slug.
    category.slug = json::text(obj, "slug");
    category.name = json::text(obj, "name", QStringLiteral("Category"));
    category.coursesCount = json::integer(obj, "courses_count");
    category.lessonsCount = json::integer(obj, "lessons_count");
    category.description = json::optionalText(obj, "description");
    return category;
}

LearningCategoryDetail LearningCategoryDetail::fromJson(JsonView json)
{
    LearningCategoryDetail detail;
    // The card reader puts json through json::object before readOffer looks up keys in the same
    // value, so keep this order.
    detail.category = LearningCategoryCard::fromJson(json);
    learning_records::readOffer(json, detail);
    return detail;
}

InstructorCard InstructorCard::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    InstructorCard instructor;
    instructor.id = json::integer(obj, "id");
    instructor.name = json::text(obj, "name", QStringLiteral("Instructor"));
    instructor.coursesCount = json::integer(obj, "courses_count");
    instructor.lessonsCount = json::integer(obj, "lessons_count");
    instructor.roomsCount = json::integer(obj, "rooms_count");
    return instructor;
}

InstructorDetail InstructorDetail::fromJson(JsonView json)
{
    InstructorDetail detail;
    // Same order as for a category: the card reader checks the object that readOffer then uses.
    detail.instructor = InstructorCard::fromJson(json);
    learning_records::readOffer(json, detail);
    return detail;
}

RoomAttendance RoomAttendance::fromJson(JsonView json)
{
    // An entry without a room is still an attendance, with its room unset, so users of the list
    // must test for it.
    return RoomAttendance { json::optionalRecord<RoomCard>(json::object(json), "room") };
}

LearningProgressDashboard LearningProgressDashboard::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LearningProgressDashboard dashboard;
    dashboard.courses = json::listOf<CourseCard>(obj, "courses");
    dashboard.completedLessons = json::listOf<LessonCard>(obj, "completed_lessons");
    dashboard.attendance = json::listOf<RoomAttendance>(obj, "attendance");
    dashboard.attendedSeconds = json::integer(obj, "attended_seconds");
    return dashboard;
}

VideoSource VideoSource::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    // The values are matched to the members by position. Both are QString, so reordering the
    // members in the struct would swap label and url without a compile error.
    return VideoSource { json::text(obj, "label", QStringLiteral("Video")),
        json::requiredText(obj, "url") };
}

LessonResource LessonResource::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LessonResource resource;
    resource.title = json::text(obj, "title", QStringLiteral("Resource"));
    resource.type = json::text(obj, "type", QStringLiteral("link"));
    // Read even when "url" is there, so a "download_url" of the wrong type fails in either case.
    const std::optional<QString> download = json::optionalText(obj, "download_url");
    resource.url = json::optionalText(obj, "url");
    resource.url = resource.url ? resource.url : download;
    resource.sizeLabel = json::optionalText(obj, "size_label");
    return resource;
}

LiveRoomUser LiveRoomUser::fromJson(JsonView json)
{
    return LiveRoomUser { json::text(json::object(json), "name", QStringLiteral("User")) };
}

LessonComment LessonComment::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LessonComment comment;
    comment.id = json::integer(obj, "id");
    comment.body = json::text(obj, "body");
    // A comment without a user gets the name "User", by parsing an empty object so that the
    // default is written in one place. The argument of value_or is evaluated even when a user was
    // sent.
    comment.user = json::optionalRecord<LiveRoomUser>(obj, "user")
                       .value_or(LiveRoomUser::fromJson(Json::object()));
    comment.canDelete = json::strictBool(obj, "can_delete");
    // Calls this reader again for each reply, so the recursion goes as deep as the replies are
    // nested in the JSON.
    comment.replies = json::listOf<LessonComment>(obj, "replies");
    return comment;
}

LessonDetail LessonDetail::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LessonDetail detail;
    // The card's keys lie beside the page's own in one object, so a lesson page without a slug
    // fails here.
    detail.lesson = LessonCard::fromJson(obj);
    detail.canPlay = json::strictBool(obj, "can_play");
    detail.sources = json::listOf<VideoSource>(obj, "sources");
    // Without a saved position this is 0, the start of the video.
    detail.resumeAt = json::integer(obj, "resume_at");
    detail.resources = json::listOf<LessonResource>(obj, "resources");
    detail.comments = json::listOf<LessonComment>(obj, "comments");
    detail.description = json::optionalText(obj, "description");
    // Only the title is wanted, so the topic has no record of its own and the error path is
    // completed by hand.
    if (const std::optional<JsonView> topic = json::optionalObject(obj, "topic")) {
        try {
            detail.topicTitle = json::optionalText(*topic, "title");
        } catch (const JsonParseError &e) {
            throw e.inside("topic");
        }
    }
    return detail;
}

RoomRecording RoomRecording::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    RoomRecording recording;
    recording.title = json::text(obj, "title", QStringLiteral("Recording"));
    // May be empty, unlike the url of a VideoSource, so a recording without a stream keeps its
    // place in the list.
    recording.streamUrl = json::text(obj, "stream_url");
    recording.sizeLabel = json::optionalText(obj, "size_label");
    recording.startedAt = json::dateTime(obj, "started_at");
    return recording;
}

RoomDetail RoomDetail::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    RoomDetail detail;
    detail.room = RoomCard::fromJson(obj);
    detail.canJoin = json::strictBool(obj, "can_join");
    detail.recordings = json::listOf<RoomRecording>(obj, "recordings");
    detail.description = json::optionalText(obj, "description");
    detail.cancelReason = json::optionalText(obj, "cancel_reason");
    detail.calendarUrl = json::optionalText(obj, "calendar_url");
    return detail;
}

CourseSection CourseSection::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    (void)json::optionalText(obj, "description"); // not shown, but must be a text
    // Filled by member position, title first and lessons second.
    return CourseSection { json::text(obj, "title"), json::listOf<LessonCard>(obj, "lessons") };
}

CourseDetail CourseDetail::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    CourseDetail detail;
    // Must come before isEnrolled is worked out below, which falls back on the card's flag. An
    // "enrollment" wins over "is_enrolled": false, and with neither sent the result is false.
    detail.card = CourseCard::fromJson(obj);
    detail.sections = json::listOf<CourseSection>(obj, "sections");
    detail.rooms = json::listOf<RoomCard>(obj, "rooms");
    detail.canEnroll = json::strictBool(obj, "can_enroll");
    // The enrolment's content is not read: that there is one is enough.
    detail.isEnrolled
        = json::isPresent(obj, "enrollment") || detail.card.isEnrolled.value_or(false);
    detail.description = json::optionalText(obj, "description");
    // Slug and title are set independently: an object with only a title leaves the slug unset, so
    // test the slug before building a path from it.
    if (const std::optional<JsonView> next = json::optionalObject(obj, "next_lesson")) {
        try {
            detail.nextLessonSlug = json::optionalText(*next, "slug");
            detail.nextLessonTitle = json::optionalText(*next, "title");
        } catch (const JsonParseError &e) {
            throw e.inside("next_lesson");
        }
    }
    return detail;
}

LearningCalendar LearningCalendar::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    (void)json::optionalText(obj, "today"); // not kept, but must be a text
    LearningCalendar calendar;
    calendar.month = json::text(obj, "month");
    // Both neighbours are copied from the reply and not computed from "month", which is a display
    // label.
    calendar.prevMonth = json::text(obj, "prev_month");
    calendar.nextMonth = json::text(obj, "next_month");
    calendar.events = json::listOf<RoomCard>(obj, "events");
    return calendar;
}
