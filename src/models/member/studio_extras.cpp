/*
 * Turns the server's JSON for a studio class, its attendance report and the user search into plain
 * value structs. The small parsers read one object by key; StudioRoomExtras and AttendanceReport
 * also fill their lists through json::listOf, naming the element struct. No state is kept between
 * calls, so the parsers can run in any order.
 */
#include "models/member/studio_extras.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

StudioRecording StudioRecording::fromJson(JsonView json)
{
    StudioRecording r;
    r.id = json::requiredId(json);
    r.status = json::text(json, "status", QStringLiteral("ready"));
    r.shared = json::isTrue(json, "is_shared");
    r.published = json::isTrue(json, "is_published");
    r.name = json::optionalText(json, "name");
    // Text here, while the "size" of a material is read as an integer number of bytes.
    r.size = json::optionalText(json, "size");
    r.streamUrl = json::optionalText(json, "stream_url");
    r.createdAt = json::lenientDateTime(json, "created_at");
    return r;
}

StudioMaterial StudioMaterial::fromJson(JsonView json)
{
    // The values fill the struct by position, so their order must follow the fields: id, title,
    // url, sizeBytes.
    return { json::requiredId(json), json::text(json, "title"), json::optionalText(json, "url"),
        json::integer(json, "size") };
}

StudioMember StudioMember::fromJson(JsonView json)
{
    return { json::requiredId(json), json::text(json, "name"), json::optionalText(json, "email") };
}

StudioSession StudioSession::fromJson(JsonView json)
{
    return { json::requiredId(json), json::lenientDateTime(json, "started_at") };
}

StudioRoomExtras StudioRoomExtras::fromJson(JsonView json)
{
    StudioRoomExtras e;
    e.canManage = json::isTrue(json, "can_manage");
    e.isPrivate = json::isTrue(json, "is_private");
    e.recordings = json::listOf<StudioRecording>(json, "recordings");
    e.materials = json::listOf<StudioMaterial>(json, "materials");
    e.members = json::listOf<StudioMember>(json, "members");
    e.sessions = json::listOf<StudioSession>(json, "sessions");
    return e;
}

MemberHit MemberHit::fromJson(JsonView json)
{
    return { json::requiredId(json), json::text(json, "name"), json::optionalText(json, "email") };
}

// Leaves `id` at 0, since a row cannot know its place; AttendanceReport::fromJson numbers the rows
// afterwards.
AttendanceRow AttendanceRow::fromJson(JsonView json)
{
    AttendanceRow r;
    r.name = json::text(json, "name");
    r.role = json::text(json, "role", QStringLiteral("participant"));
    r.totalSeconds = json::integer(json, "total_seconds");
    r.joinCount = json::integer(json, "join_count");
    r.removed = json::isTrue(json, "removed");
    r.email = json::optionalText(json, "email");
    r.firstJoinedAt = json::lenientDateTime(json, "first_joined_at");
    return r;
}

AttendanceReport AttendanceReport::fromJson(JsonView json)
{
    // Both objects are fetched before the rows are read, so a report lacking one fails early.
    const JsonView session = json::requiredObject(json, "session");
    const JsonView totals = json::requiredObject(json, "totals");
    AttendanceReport a;
    a.sessionId = json::integer(session, "id");
    a.durationSeconds = json::integer(session, "duration_seconds");
    a.attendees = json::integer(totals, "attendees");
    a.removed = json::integer(totals, "removed");
    a.averageSeconds = json::integer(totals, "average_seconds");
    a.peak = json::integer(totals, "peak");
    a.rows = json::listOf<AttendanceRow>(json, "rows");
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        // Three rows get the ids 0, 1 and 2. An id therefore holds within one report: if the
        // server changes the order, the same person gets another.
        a.rows[i].id = qint64(i);
    }
    return a;
}
