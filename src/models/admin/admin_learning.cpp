/*
 * Parses the course administration's replies into records, most of them built in one expression
 * from their JSON object. Objects that serve as maps, such as the form's choices and the trash
 * types, become ordered lists through the two helpers at the top. A course's detail reuses the
 * parser of the course row, and the trash page combines its types and its items from a single
 * reply.
 */
#include "models/admin/admin_learning.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_learning_records {

/// An object of keys to values, each value in its text form; missing or null gives none.
LearningChoices choicesOf(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> map = json::optionalObject(obj, key);
    LearningChoices choices;
    if (!map) {
        return choices;
    }
    // Values need not be texts: {"1": 5} gives the pair "1" and "5".
    for (const auto &[name, value] : map->members()) {
        choices.append({ QString::fromUtf8(name), json::textForm(value) });
    }
    return choices;
}

std::vector<TrashType> typesOf(JsonView obj)
{
    std::vector<TrashType> types;
    const std::optional<JsonView> map = json::optionalObject(obj, "types");
    if (!map) {
        return types;
    }
    for (const auto &[name, value] : map->members()) {
        const QString key = QString::fromUtf8(name);
        // {"video": {"count": 3}} gives the key "video", the count 3 and, for want of a label,
        // "video" again. The handler adds the entry's name first and "types" second, since each
        // call to inside puts a further level around the path.
        try {
            const JsonView entry = json::object(value);
            types.push_back(
                { key, json::integer(entry, "count"), json::text(entry, "label", key) });
        } catch (const JsonParseError &e) {
            throw e.inside(name).inside("types");
        }
    }
    return types;
}

} // namespace admin_learning_records

using namespace admin_learning_records;

LearningAdminOverview LearningAdminOverview::fromJson(JsonView obj)
{
    std::vector<LearningInstructor> instructors;
    const std::vector<JsonView> people = json::objectList(obj, "instructors");
    // LearningInstructor has no fromJson of its own, so its entries are read by hand. The index
    // goes into the error: a bad third entry is reported as number 2 of "instructors".
    for (std::size_t i = 0; i < people.size(); ++i) {
        try {
            instructors.push_back(
                { json::integer(people[i], "id"), json::text(people[i], "name") });
        } catch (const JsonParseError &e) {
            throw e.inside("instructors", i);
        }
    }
    // C++ requires designated initialisers in the order of the members' declaration, so moving a
    // field in the header means moving it here too. The same holds for the other records built
    // this way.
    return { .canManage = json::isTrue(obj, "can_manage"),
        .canTrash = json::isTrue(obj, "can_trash"),
        .canManageRooms = json::isTrue(obj, "can_manage_rooms"),
        .guestLinks = json::isTrue(obj, "guest_links"),
        .levels = choicesOf(obj, "levels"),
        .access = choicesOf(obj, "access"),
        .instructors = std::move(instructors) };
}

AdminLearningCategory AdminLearningCategory::fromJson(JsonView obj)
{
    return { .id = json::integer(obj, "id"),
        .name = json::text(obj, "name"),
        .description = json::optionalText(obj, "description"),
        .position = json::integer(obj, "position"),
        .coursesCount = json::integer(obj, "courses_count"),
        .videosCount = json::integer(obj, "videos_count"),
        .roomsCount = json::integer(obj, "rooms_count") };
}

AdminCourse AdminCourse::fromJson(JsonView obj)
{
    // The fallback word goes through statusOf like a sent one, so a course without a status
    // becomes a proper Draft.
    return { .id = json::integer(obj, "id"),
        .title = json::text(obj, "title"),
        .status = statusOf(json::text(obj, "status", QStringLiteral("draft"))),
        .videosCount = json::integer(obj, "videos_count"),
        .enrolmentsCount = json::integer(obj, "enrolments_count"),
        .category = json::optionalText(obj, "category"),
        .instructor = json::optionalText(obj, "instructor") };
}

StatusWord<AdminCourseStatus> AdminCourse::statusOf(const QString &word)
{
    return StatusWord<AdminCourseStatus>::of(word,
        { { "draft", AdminCourseStatus::Draft }, { "published", AdminCourseStatus::Published } });
}

AdminEnrolment AdminEnrolment::fromJson(JsonView obj)
{
    return { .id = json::integer(obj, "id"),
        .name = json::text(obj, "name"),
        .email = json::optionalText(obj, "email"),
        .source = json::optionalText(obj, "source"),
        .enrolledAt = json::dateTime(obj, "enrolled_at") };
}

AdminCourseDetail AdminCourseDetail::fromJson(JsonView obj)
{
    // The course is not nested in the reply: its own fields and the detail's lie side by side in
    // `obj`, so both parsers read the same object.
    return { .course = AdminCourse::fromJson(obj),
        .learningCategoryId = json::integer(obj, "learning_category_id"),
        .access = json::text(obj, "access", QStringLiteral("open")),
        .instructorId = json::optionalInteger(obj, "instructor_id"),
        .summary = json::optionalText(obj, "summary"),
        .description = json::optionalText(obj, "description"),
        .level = json::optionalText(obj, "level"),
        .enrolments = json::listOf<AdminEnrolment>(obj, "enrolments") };
}

TrashItem TrashItem::fromJson(JsonView obj)
{
    return { .deletedAt = json::dateTime(obj, "deleted_at"),
        .id = json::integer(obj, "id"),
        .label = json::text(obj, "label") };
}

TrashPage TrashPage::fromJson(JsonView reply)
{
    const JsonView obj = json::object(reply);
    TrashPage page;
    page.type = json::text(obj, "type", QStringLiteral("course"));
    page.types = typesOf(obj);
    page.data = json::listOf<TrashItem>(obj, "data");
    // Must follow the reading of the items: the trash arrives whole, so their number is the total,
    // and 4 items give 4.
    page.total = qint64(page.data.size());
    page.retentionDays = json::integer(obj, "retention_days");
    return page;
}
