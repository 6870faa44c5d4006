/*
 * Parses the further pages of the learning administration: topics, attendance, learners, progress,
 * instructors, live rooms and reports. Each reply must be an object, which is checked either
 * directly or by readPage, the shared step that fills a page's rows and paging and hands back
 * "meta" for filters and rights. Figures meant for display mostly stay in their text form, while
 * ids and seconds pass through extrasWholeNumber, which gives nothing where it cannot read a
 * number. The loose helpers go further and skip parts of the wrong kind, so that one odd entry
 * does not cost the whole report.
 */
#include "models/admin/admin_learning_extras.h"

#include "core/json.h"

#include <utility>

namespace admin_learning_extras {

/// The reply as an object; anything else fails.
JsonView objectReply(JsonView reply)
{
    if (!reply.isObject()) {
        throw JsonParseError("$", "expected an object");
    }
    return reply;
}

qint64 seconds(JsonView obj, std::string_view key)
{
    // Missing, not a number and out of range all end as 0, so a duration of 0 can also mean that
    // none could be read.
    return extrasWholeNumber(obj, key).value_or(0);
}

/// The object under `key`; an empty look when it has none or holds something else.
std::optional<JsonView> looseObject(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> found = obj.find(key);
    return found && found->isObject() ? found : std::nullopt;
}

/// The objects of the list under `key`; anything else in it, or a key of another kind, counts
/// as nothing.
std::vector<JsonView> looseObjects(JsonView obj, std::string_view key)
{
    std::vector<JsonView> objects;
    const std::optional<JsonView> found = obj.find(key);
    if (found && found->isList()) {
        for (const JsonView entry : found->entries()) {
            // Order is kept but positions are not: [{…}, 5, {…}] gives two objects, the second of
            // which was third in the reply.
            if (entry.isObject()) {
                objects.push_back(entry);
            }
        }
    }
    return objects;
}

/// The picks of a filter: the list's objects that carry a numeric "id".
std::vector<LearningPick> picks(std::optional<JsonView> meta, std::string_view key)
{
    std::vector<LearningPick> chosen;
    if (!meta) {
        return chosen;
    }
    for (const JsonView entry : looseObjects(*meta, key)) {
        // An entry without a usable id is left out, as a filter has nothing to select by: of the
        // ids 3 and "x" only 3 becomes a pick.
        if (const std::optional<qint64> id = extrasWholeNumber(entry, "id")) {
            chosen.push_back({ *id, json::textForm(entry, "title") });
        }
    }
    return chosen;
}

/// The rows and paging of a page reply; hands back its "meta" for the page's extras.
template <typename Row> std::optional<JsonView> readPage(JsonView reply, AdminList<Row> &page)
{
    // Row is deduced from the AdminList that the page derives from or is, so the type of the page
    // alone chooses which row parser runs.
    const JsonView object = objectReply(reply);
    page.data = json::listOf<Row>(object, "data");
    const std::optional<JsonView> meta = json::optionalObject(object, "meta");
    if (meta) {
        // Paging is read forgivingly: a page number that is missing or no number becomes 1, and
        // the rows already read are kept.
        page.currentPage = extrasWholeNumber(*meta, "current_page").value_or(1);
        page.lastPage = extrasWholeNumber(*meta, "last_page").value_or(1);
        page.total = extrasWholeNumber(*meta, "total");
    }
    // Covers both a reply without "meta" and one whose "total" cannot be read. The rows of this
    // page then stand in, so 20 rows give 20 even if "last_page" says there are more pages.
    if (!page.total) {
        page.total = qint64(page.data.size());
    }
    // May be empty, so callers test it before they look inside.
    return meta;
}

} // namespace admin_learning_extras

using namespace admin_learning_extras;

std::optional<qint64> extrasWholeNumber(JsonView object, std::string_view key)
{
    const std::optional<JsonView> found = object.find(key);
    // The kind is tested before any conversion, so the text "12" gives nothing; it is neither
    // converted nor reported as an error.
    if (!found || !found->isNumber()) {
        return std::nullopt;
    }
    // Being a number is not enough, as JSON numbers may exceed 64 bits. Such a value counts as
    // absent, which keeps one field from failing the whole row.
    try {
        return json::optionalInteger(object, key);
    } catch (const JsonParseError &) {
        return std::nullopt; // out of range
    }
}

LiveRoomStatus liveRoomStatus(const QString &text)
{
    // The pairs give the words their states. A further state needs an enumerator and a pair here;
    // the role and the message type below are built the same way.
    return StatusWord<LiveRoomState>::of(text,
        { { "live", LiveRoomState::live }, { "scheduled", LiveRoomState::scheduled },
            { "ended", LiveRoomState::ended } });
}

LiveRole liveRole(const QString &text)
{
    return StatusWord<LiveRoleKind>::of(
        text, { { "participant", LiveRoleKind::participant }, { "host", LiveRoleKind::host } });
}

LiveMessageType liveMessageType(const QString &text)
{
    return StatusWord<LiveMessageKind>::of(
        text, { { "chat", LiveMessageKind::chat }, { "question", LiveMessageKind::question } });
}

LearningTopic LearningTopic::fromJson(JsonView obj)
{
    LearningTopic topic;
    // A topic without a usable id is still listed, with the id empty, so code that acts on a topic
    // has to test it first.
    topic.id = extrasWholeNumber(obj, "id");
    topic.position = json::textForm(obj, "position");
    topic.title = json::textForm(obj, "title");
    topic.courseTitle = json::textForm(obj, "course_title");
    topic.lessons = json::textForm(obj, "lessons");
    topic.description = json::textForm(obj, "description");
    // A missing "delete_impact", or one that is not a list, leaves the lines empty. Entries are
    // taken in their text form, so a number 3 becomes the line "3".
    if (const std::optional<JsonView> impact = obj.find("delete_impact");
        impact && impact->isList()) {
        for (const JsonView line : impact->entries()) {
            topic.deleteImpact << json::textForm(line);
        }
    }
    return topic;
}

LearningTopicsPage LearningTopicsPage::fromJson(JsonView reply)
{
    LearningTopicsPage page;
    const std::optional<JsonView> meta = readPage(reply, page);
    page.courses = picks(meta, "courses");
    // Without "meta" nobody may manage. The test has to come first, since reading through an empty
    // optional is undefined.
    page.canManage = meta && json::isTrue(*meta, "can_manage");
    return page;
}

std::optional<qint64> AttendanceSession::openableRoom() const
{
    // A deleted room keeps its id in the record but offers nothing to open: room 7 gives 7, and
    // nothing once it is deleted. A row without a room id gives nothing either way.
    return roomDeleted ? std::nullopt : roomId;
}

AttendanceSession AttendanceSession::fromJson(JsonView obj)
{
    AttendanceSession session;
    session.roomId = extrasWholeNumber(obj, "room_id");
    session.roomDeleted = json::isTrue(obj, "room_deleted");
    session.roomTitle = json::textForm(obj, "room_title");
    session.startedAt = json::lenientDateTime(obj, "started_at");
    // Whether the session ended is kept apart from when: with an "ended_at" that cannot be read as
    // a date, the session still counts as ended and only the time is unknown.
    session.ended = json::isPresent(obj, "ended_at");
    session.endedAt = json::lenientDateTime(obj, "ended_at");
    session.attendees = json::textForm(obj, "attendees");
    session.peak = json::textForm(obj, "peak");
    session.averageSeconds = seconds(obj, "average_seconds");
    return session;
}

AttendancePage AttendancePage::fromJson(JsonView reply)
{
    AttendancePage page;
    const std::optional<JsonView> meta = readPage(reply, page);
    page.rooms = picks(meta, "rooms");
    // Without a summary object the page keeps the summary it started with; with one, each figure
    // that is absent reads "0".
    if (const std::optional<JsonView> summary
        = meta ? looseObject(*meta, "summary") : std::nullopt) {
        const QString zero = QStringLiteral("0");
        // Matched to the summary's members by position, so this order has to follow their
        // declaration.
        page.summary = { json::optionalTextForm(*summary, "sessions").value_or(zero),
            json::optionalTextForm(*summary, "attendees").value_or(zero),
            json::optionalTextForm(*summary, "per_session").value_or(zero) };
    }
    return page;
}

LearnerRow LearnerRow::fromJson(JsonView obj)
{
    LearnerRow row;
    row.id = extrasWholeNumber(obj, "id");
    row.name = json::textForm(obj, "name");
    row.email = json::textForm(obj, "email");
    row.enrolled = json::textForm(obj, "enrolled");
    row.started = json::textForm(obj, "started");
    row.completed = json::textForm(obj, "completed");
    row.watchSeconds = seconds(obj, "watch_seconds");
    // Kept beside the date so that a learner with no activity differs from one whose activity has
    // an unreadable time.
    row.hasLastActivity = json::isPresent(obj, "last_activity_at");
    row.lastActivityAt = json::lenientDateTime(obj, "last_activity_at");
    return row;
}

CourseProgressRow CourseProgressRow::fromJson(JsonView obj)
{
    CourseProgressRow row;
    row.title = json::textForm(obj, "title");
    row.averageCompletion = json::textForm(obj, "average_completion");
    row.category = json::optionalTextForm(obj, "category");
    row.lessons = json::textForm(obj, "lessons");
    row.enrolled = json::textForm(obj, "enrolled");
    row.startedLearners = json::textForm(obj, "started_learners");
    row.completed = json::textForm(obj, "completed");
    return row;
}

// Nothing beyond rows and paging is needed, so the "meta" that readPage hands back is dropped on
// purpose.
LearnersPage learnersPageFromJson(JsonView reply)
{
    LearnersPage page;
    (void)readPage(reply, page);
    return page;
}

// Takes the same path as the learners' page; only the type of the page, and with it the row
// parser, differs.
CourseProgressPage courseProgressPageFromJson(JsonView reply)
{
    CourseProgressPage page;
    (void)readPage(reply, page);
    return page;
}

InstructorRow InstructorRow::fromJson(JsonView obj)
{
    InstructorRow row;
    row.id = extrasWholeNumber(obj, "id");
    row.name = json::textForm(obj, "name");
    row.email = json::textForm(obj, "email");
    row.rooms = json::textForm(obj, "rooms");
    row.lessons = json::textForm(obj, "lessons");
    row.courses = json::textForm(obj, "courses");
    return row;
}

InstructorsPage InstructorsPage::fromJson(JsonView reply)
{
    InstructorsPage page;
    const std::optional<JsonView> meta = readPage(reply, page);
    // The same rule as for topics: no "meta", no right to manage.
    page.canManage = meta && json::isTrue(*meta, "can_manage");
    return page;
}

InstructorCandidate InstructorCandidate::fromJson(JsonView obj)
{
    return { extrasWholeNumber(obj, "id"), json::textForm(obj, "name"),
        json::textForm(obj, "email") };
}

std::vector<InstructorCandidate> InstructorCandidate::listFromJson(JsonView reply)
{
    // Candidates come as a plain list under "data", so readPage is not used and any paging in the
    // reply is ignored.
    return json::listOf<InstructorCandidate>(objectReply(reply), "data");
}

LiveNowRow LiveNowRow::fromJson(JsonView obj)
{
    LiveNowRow row;
    row.id = extrasWholeNumber(obj, "id");
    row.title = json::textForm(obj, "title");
    // A missing host keeps the row's initial name; the recent rows and the room's report do the
    // same.
    row.hostName = json::optionalTextForm(obj, "host_name").value_or(row.hostName);
    row.category = json::optionalTextForm(obj, "category");
    row.present = json::textForm(obj, "present");
    row.peak = json::textForm(obj, "peak");
    row.startedAt = json::lenientDateTime(obj, "started_at");
    return row;
}

std::optional<qint64> LiveRecentRow::openableRoom() const
{
    // The same rule as AttendanceSession::openableRoom, for the rows of recent sessions.
    return roomDeleted ? std::nullopt : roomId;
}

LiveRecentRow LiveRecentRow::fromJson(JsonView obj)
{
    LiveRecentRow row;
    row.roomId = extrasWholeNumber(obj, "room_id");
    row.roomDeleted = json::isTrue(obj, "room_deleted");
    row.roomTitle = json::textForm(obj, "room_title");
    row.hostName = json::optionalTextForm(obj, "host_name").value_or(row.hostName);
    row.attendees = json::textForm(obj, "attendees");
    row.peak = json::textForm(obj, "peak");
    row.startedAt = json::lenientDateTime(obj, "started_at");
    // No separate flag is kept here, unlike in AttendanceSession, so an empty end does not tell a
    // missing time from an unreadable one.
    row.endedAt = json::lenientDateTime(obj, "ended_at");
    return row;
}

LiveOverview LiveOverview::fromJson(JsonView reply)
{
    const JsonView object = objectReply(reply);
    LiveOverview overview;
    if (const std::optional<JsonView> provider = json::optionalObject(object, "provider")) {
        // A reference into the overview: the initial label is still there to serve as the
        // fallback, and without a "provider" the initial state stays untouched.
        LiveServerState &server = overview.server;
        server.label = json::optionalTextForm(*provider, "label").value_or(server.label);
        server.configured = json::isTrue(*provider, "configured");
        server.serverUrl = json::optionalTextForm(*provider, "server_url");
        server.recording = json::isTrue(*provider, "recording");
        server.turn = json::isTrue(*provider, "turn");
        server.issues = json::textForms(*provider, "issues");
        server.warnings = json::textForms(*provider, "warnings");
    }
    // Set only when the reply holds a check, so a server that was not checked is not shown as one
    // that could not be reached.
    if (const std::optional<JsonView> check = json::optionalObject(object, "check")) {
        LiveServerCheck checked;
        checked.reachable = json::isTrue(*check, "reachable");
        checked.error = json::optionalTextForm(*check, "error").value_or(checked.error);
        overview.check = checked;
    }
    overview.live = json::listOf<LiveNowRow>(object, "live");
    overview.recent = json::listOf<LiveRecentRow>(object, "recent");
    return overview;
}

LiveAttendee LiveAttendee::fromJson(JsonView obj)
{
    LiveAttendee attendee;
    attendee.name = json::textForm(obj, "name");
    attendee.role = liveRole(json::textForm(obj, "role"));
    attendee.totalSeconds = seconds(obj, "total_seconds");
    attendee.joinCount = json::textForm(obj, "join_count");
    attendee.firstJoinedAt = json::lenientDateTime(obj, "first_joined_at");
    attendee.present = json::isTrue(obj, "present");
    attendee.handRaised = json::isTrue(obj, "hand_raised");
    // The flag and the name are read independently, so a removed attendee may come without anyone
    // named as the remover.
    attendee.removed = json::isTrue(obj, "removed");
    attendee.removedBy = json::optionalTextForm(obj, "removed_by");
    return attendee;
}

LiveChatMessage LiveChatMessage::fromJson(JsonView obj)
{
    LiveChatMessage message;
    message.id = extrasWholeNumber(obj, "id");
    message.userName = json::textForm(obj, "user_name");
    message.createdAt = json::lenientDateTime(obj, "created_at");
    message.type = liveMessageType(json::textForm(obj, "type"));
    // Deletion is only a flag: the body is read as sent whether or not the message was deleted.
    message.deleted = json::isTrue(obj, "deleted");
    message.body = json::textForm(obj, "body");
    return message;
}

LiveRoomReport LiveRoomReport::fromJson(JsonView reply)
{
    const JsonView object = objectReply(reply);
    LiveRoomReport report;
    // The one part a report cannot do without: no "room" object fails the whole reply, while a
    // missing "session" below just leaves the session unset.
    const JsonView room = json::requiredObject(object, "room");
    report.room.title = json::textForm(room, "title");
    report.room.status = liveRoomStatus(json::textForm(room, "status"));
    report.room.hostName = json::optionalTextForm(room, "host_name").value_or(report.room.hostName);
    report.room.category = json::optionalTextForm(room, "category");
    if (const std::optional<JsonView> session = json::optionalObject(object, "session")) {
        // Filled by position: start, whether it ended, when it ended, peak. As in
        // AttendanceSession, an end that is present but unreadable still counts as ended.
        report.session = LiveRoomSession { json::lenientDateTime(*session, "started_at"),
            json::isPresent(*session, "ended_at"), json::lenientDateTime(*session, "ended_at"),
            json::textForm(*session, "peak") };
    }
    report.attendances = json::listOf<LiveAttendee>(object, "attendances");
    report.messages = json::listOf<LiveChatMessage>(object, "messages");
    report.canModerate = json::isTrue(object, "can_moderate");
    return report;
}

LearnerReport LearnerReport::fromJson(JsonView reply)
{
    const JsonView object = objectReply(reply);
    LearnerReport report;
    // From here on the parts are optional and go through the loose helpers: a "user", "stats" or
    // list of the wrong kind is passed over, and the rest of the report is still filled.
    if (const std::optional<JsonView> user = looseObject(object, "user")) {
        report.email = json::optionalTextForm(*user, "email").value_or(report.email);
    }
    if (const std::optional<JsonView> stats = looseObject(object, "stats")) {
        const QString zero = QStringLiteral("0");
        // Positional like the attendance summary, with the watched seconds last as a number and
        // not as text.
        report.stats = { json::optionalTextForm(*stats, "courses_enrolled").value_or(zero),
            json::optionalTextForm(*stats, "courses_completed").value_or(zero),
            json::optionalTextForm(*stats, "started").value_or(zero),
            json::optionalTextForm(*stats, "completed").value_or(zero),
            seconds(*stats, "watch_seconds") };
    }
    for (const JsonView course : looseObjects(object, "courses")) {
        // The percentage is kept in three forms: as text, as a real and as a whole number. A sent
        // 62 gives "62", 62.0 and 62; a sent text "62" still gives "62" to show, but 0.0 and 0 as
        // numbers.
        const std::optional<JsonView> percent = course.find("percent");
        report.courses.push_back(
            { json::textForm(course, "title"), json::textForm(course, "percent"),
                percent && percent->isNumber() ? percent->real() : 0.0,
                extrasWholeNumber(course, "percent").value_or(0),
                json::textForm(course, "completed"), json::textForm(course, "total"),
                json::isTrue(course, "enrolled"), json::lenientDateTime(course, "enrolled_at") });
    }
    for (const JsonView lesson : looseObjects(object, "lessons")) {
        // Watched time and duration each fall back to 0 on their own, so code that works out a
        // share has to allow for a duration of 0. A lesson without a course shows a dash.
        report.lessons.push_back(
            { json::textForm(lesson, "title"), json::isTrue(lesson, "completed"),
                json::optionalTextForm(lesson, "course").value_or(QStringLiteral("—")),
                seconds(lesson, "watched_seconds"), seconds(lesson, "duration_seconds"),
                json::lenientDateTime(lesson, "last_watched_at") });
    }
    for (const JsonView entry : looseObjects(object, "attendance")) {
        report.attendance.push_back({ json::textForm(entry, "room_title"),
            json::lenientDateTime(entry, "joined_at"), seconds(entry, "total_seconds"),
            json::textForm(entry, "join_count"), liveRole(json::textForm(entry, "role")) });
    }
    return report;
}
