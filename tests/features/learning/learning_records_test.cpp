/*
 * Checks how the learning models are read from JSON and which message is taken from a failed form.
 * A row of readOneRecord names a reader, the input and the expected text; the reader parses the
 * input into a record and writes selected fields as one text, and a JsonParseError becomes kFails.
 * A field the reader leaves out can still fail the row, because the whole record is parsed first.
 * Larger records are compared with hand-built ones in detailRecordsKeepEveryKey, and
 * firstFieldErrorRules sets the two error helpers side by side.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "models/member/learning.h"
#include "support/shown_values.h"
#include "support/test_registry.h"

#include <QTest>
#include <QTimeZone>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace learning_records_test {

using shown_values::kFails;
using shown_values::shown;

// Adds to the shown() overloads brought in by the using line. The quotes keep a name that is
// present but empty ("") apart from one that is absent.
QString shown(const std::optional<NamedRef> &value)
{
    return value ? u'"' + value->name + u'"' : QStringLiteral("absent");
}

// Turned to UTC first, so the expected text is the same in whatever time zone the test runs;
// ISODate leaves out milliseconds and ends a UTC time in Z.
QString shown(const std::optional<QDateTime> &value)
{
    return value ? value->toUTC().toString(Qt::ISODate) : QStringLiteral("absent");
}

// Each reader parses one record (or runs one helper) and writes what a row checks as text,
// so one table covers records of every kind.
using Reader = std::function<QString(JsonView)>;
// Built once, at the first call, and then shared. A new record kind needs an entry here and rows
// that use its name.
const std::map<QString, Reader> &readers()
{
    static const std::map<QString, Reader> all {
        { "strictBool",
            [](JsonView o) -> QString { return shown(std::optional(json::strictBool(o, "v"))); } },
        { "optionalStrictBool",
            [](JsonView o) -> QString { return shown(json::optionalStrictBool(o, "v")); } },
        { "dateTime", [](JsonView o) -> QString { return shown(json::dateTime(o, "v")); } },
        { "lenientDateTime",
            [](JsonView o) -> QString { return shown(json::lenientDateTime(o, "v")); } },
        { "course",
            [](JsonView o) -> QString {
                // Slug, lesson count, enrolled, instructor and percent, split by bars. The "-" for
                // missing progress keeps it apart from a percent of 0.
                const CourseCard c = CourseCard::fromJson(o);
                return QStringList { c.slug, shown(c.lessonsCount), shown(c.isEnrolled),
                    shown(c.instructor),
                    c.progress ? QString::number(c.progress->percent) : QStringLiteral("-") }
                    .join(u'|');
            } },
        { "lesson",
            [](JsonView o) -> QString {
                const LessonCard l = LessonCard::fromJson(o);
                return QStringList { l.slug, shown(l.course),
                    l.progress ? QString::number(l.progress->percent) : QStringLiteral("-") }
                    .join(u'|');
            } },
        { "room",
            [](JsonView o) -> QString {
                // scheduledAt goes through the UTC overload; a missing status is an empty text,
                // which gives two bars in a row, as in "r1||0".
                const RoomCard r = RoomCard::fromJson(o);
                return QStringList { r.slug, r.status, QString::number(r.durationMinutes),
                    shown(r.scheduledAt), shown(r.host), shown(r.course) }
                    .join(u'|');
            } },
        { "category",
            [](JsonView o) -> QString {
                const LearningCategoryCard c = LearningCategoryCard::fromJson(o);
                return c.name + u'|' + QString::number(c.coursesCount);
            } },
        { "instructor",
            [](JsonView o) -> QString {
                const InstructorCard i = InstructorCard::fromJson(o);
                return QString::number(i.id) + u'|' + i.name;
            } },
        { "source",
            [](JsonView o) -> QString {
                const VideoSource s = VideoSource::fromJson(o);
                return s.label + u'|' + s.url;
            } },
        { "resource",
            [](JsonView o) -> QString {
                const LessonResource r = LessonResource::fromJson(o);
                return r.title + u'|' + r.type + u'|' + shown(r.url);
            } },
        { "comment",
            [](JsonView o) -> QString {
                // Replies are not written, but they are parsed, so a bad one still fails the row.
                const LessonComment c = LessonComment::fromJson(o);
                return QString::number(c.id) + u'|' + c.user.name;
            } },
        { "recording",
            [](JsonView o) -> QString {
                const RoomRecording r = RoomRecording::fromJson(o);
                return QStringList { r.title, r.streamUrl, shown(r.sizeLabel), shown(r.startedAt) }
                    .join(u'|');
            } },
        { "roomDetail",
            [](JsonView o) -> QString {
                const RoomDetail d = RoomDetail::fromJson(o);
                return QStringList { d.canJoin ? QStringLiteral("join") : QStringLiteral("-"),
                    QString::number(d.recordings.size()), shown(d.description),
                    shown(d.cancelReason), shown(d.calendarUrl) }
                    .join(u'|');
            } },
        { "courseDetail",
            [](JsonView o) -> QString {
                // isEnrolled is settled from two keys, enrollment and is_enrolled; the rows for
                // this reader check which of them decides.
                const CourseDetail d = CourseDetail::fromJson(o);
                return QStringList { d.isEnrolled ? QStringLiteral("enrolled")
                                                  : QStringLiteral("-"),
                    shown(d.nextLessonSlug), shown(d.nextLessonTitle) }
                    .join(u'|');
            } },
        { "section",
            [](JsonView o) -> QString {
                const CourseSection s = CourseSection::fromJson(o);
                return s.title + u'|' + QString::number(s.lessons.size());
            } },
        { "calendar",
            [](JsonView o) -> QString {
                const LearningCalendar c = LearningCalendar::fromJson(o);
                return QStringList { c.month, c.prevMonth, c.nextMonth,
                    QString::number(c.events.size()) }
                    .join(u'|');
            } },
        { "home",
            [](JsonView o) -> QString {
                // One sum over the five lists: enough to tell that nothing was read (0), not which
                // list an entry went to.
                const LearningHome h = LearningHome::fromJson(o);
                return QString::number(h.live.size() + h.continueWatching.size()
                    + h.myCourses.size() + h.upcoming.size() + h.completed.size());
            } },
        { "progress",
            [](JsonView o) -> QString {
                // Entries of three lists, then the seconds: two attendance entries and 5400.9
                // seconds give "2|5400".
                const LearningProgressDashboard p = LearningProgressDashboard::fromJson(o);
                return QString::number(
                           p.courses.size() + p.completedLessons.size() + p.attendance.size())
                    + u'|' + QString::number(p.attendedSeconds);
            } },
    };
    return all;
}

// A 422 error with messages by field. Its own message is the fallback the rows expect, so the
// wording here and in firstFieldErrorRules_data must match.
ApiException withFields(FieldErrors errors)
{
    return ApiException(QStringLiteral("The given data was invalid."), 422, std::move(errors));
}

class LearningRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readOneRecord_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");

        // Puts the texts in column order: reader, input, expected. The reader's name must be a key
        // of readers(), or at() throws, and the catch for parse errors does not take that.
        const auto row = [](const char *name, const char *reader, const char *input,
                             const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(reader) << QByteArray(input) << expected;
        };

        // The helpers the learning records parse with.
        row("strictBool true", "strictBool", R"({"v":true})", "true");
        // Missing and null both mean false; a number or a text is an error rather than being
        // converted.
        row("strictBool missing", "strictBool", R"({})", "false");
        row("strictBool null", "strictBool", R"({"v":null})", "false");
        row("strictBool 1", "strictBool", R"({"v":1})", kFails);
        row("strictBool 0", "strictBool", R"({"v":0})", kFails);
        row("strictBool text", "strictBool", R"({"v":"true"})", kFails);
        // Here a missing value stays apart from false, so a card can hold that the server did not
        // say.
        row("optionalStrictBool missing", "optionalStrictBool", R"({})", "absent");
        row("optionalStrictBool false", "optionalStrictBool", R"({"v":false})", "false");
        row("optionalStrictBool 1", "optionalStrictBool", R"({"v":1})", kFails);
        // Two kinds of bad date: a number has the wrong type and fails the record, while a text
        // that cannot be read merely leaves the date out.
        row("dateTime number", "dateTime", R"({"v":1700000000})", kFails);
        row("dateTime unreadable", "dateTime", R"({"v":"soon"})", "absent");
        // 10:20 at three hours ahead of UTC is 07:20Z.
        row("dateTime zoned", "dateTime", R"({"v":"2026-03-04T10:20:00+03:00"})",
            "2026-03-04T07:20:00Z");
        // The lenient form does not fail on a wrong type either; the date just goes missing.
        row("lenientDateTime number", "lenientDateTime", R"({"v":1700000000})", "absent");
        row("lenientDateTime object", "lenientDateTime", R"({"v":{}})", "absent");
        row("lenientDateTime zoned", "lenientDateTime", R"({"v":"2026-03-04T10:20:00Z"})",
            "2026-03-04T10:20:00Z");

        // Cards: the slug is required, numbers are truncated, booleans strict.
        row("course minimal", "course", R"({"slug":"ai"})", "ai|absent|absent|absent|-");
        // 12.0 reads as 12, and 57.9 as 57, not 58.
        row("course full", "course",
            R"({"id":3,"slug":"ai","lessons_count":12.0,"is_enrolled":false,
                "instructor":{"name":"Dr Neema"},"progress":{"percent":57.9}})",
            "ai|12|false|\"Dr Neema\"|57");
        row("course without slug", "course", R"({"id":3,"title":"AI"})", kFails);
        row("course slug as number", "course", R"({"slug":3})", kFails);
        row("course enrolled as 1", "course", R"({"slug":"ai","is_enrolled":1})", kFails);
        row("course percent as text", "course", R"({"slug":"ai","progress":{"percent":"57"}})",
            kFails);
        row("course progress as list", "course", R"({"slug":"ai","progress":[]})", kFails);
        row("course started as 1", "course", R"({"slug":"ai","progress":{"started":1}})", kFails);
        row("course instructor name as number", "course",
            R"({"slug":"ai","instructor":{"name":5}})", kFails);
        row("lesson course title wins", "lesson",
            R"({"slug":"l1","course":{"title":"AI basics","name":"ai"}})", "l1|\"AI basics\"|-");
        row("lesson course name only", "lesson", R"({"slug":"l1","course":{"name":"ai"}})",
            "l1|\"ai\"|-");
        // An empty course object is a course with an empty name, hence the quotes; it is not the
        // same as absent.
        row("lesson course empty", "lesson", R"({"slug":"l1","course":{}})", "l1|\"\"|-");
        row("lesson progress as text", "lesson", R"({"slug":"l1","progress":"half"})", kFails);
        row("lesson completed as 0", "lesson", R"({"slug":"l1","progress":{"completed":0}})",
            kFails);
        row("room minimal", "room", R"({"slug":"r1"})", "r1||0|absent|absent|absent");
        // 45.5 minutes become 45, and the date is read with a space in place of the T. The empty
        // host gives "", and the course falls back from title to name.
        row("room full", "room",
            R"({"slug":"r1","status":"scheduled","duration_minutes":45.5,
                "scheduled_at":"2026-03-04 10:00:00Z","host":{},"course":{"name":"ai"}})",
            "r1|scheduled|45|2026-03-04T10:00:00Z|\"\"|\"ai\"");
        row("room live as text", "room", R"({"slug":"r1","is_live":"yes"})", kFails);
        // Scheduled times follow the strict date rule: a number fails the room instead of leaving
        // it without a date.
        row("room date as number", "room", R"({"slug":"r1","scheduled_at":5})", kFails);
        row("room host as text", "room", R"({"slug":"r1","host":"Neema"})", kFails);

        // Fixed words for missing names; a missing id is 0.
        row("category without name", "category", R"({"courses_count":2.7})", "Category|2");
        row("instructor without name", "instructor", R"({})", "0|Instructor");
        row("instructor id as text", "instructor", R"({"id":"4"})", kFails);
        // In a raw string the \/ reaches the parser, where it is JSON's escape for a plain slash;
        // the expected address therefore has no backslash.
        row("source without label", "source", R"({"url":"https:\/\/v.example/1.m3u8"})",
            "Video|https://v.example/1.m3u8");
        row("source without url", "source", R"({"label":"720p"})", kFails);
        row("resource without title", "resource", R"({})", "Resource|link|absent");
        // A null url counts as missing, so the download address takes its place.
        row("resource download address", "resource",
            R"({"type":"file","url":null,"download_url":"https:\/\/f.example/a.pdf"})",
            "Resource|file|https://f.example/a.pdf");
        row("resource url wins", "resource",
            R"({"url":"https:\/\/a","download_url":"https:\/\/b"})", "Resource|link|https://a");
        // With no user at all, or one without a name, the word User stands in; a user of the wrong
        // type is still an error.
        row("comment without user", "comment", R"({"body":"Hi"})", "0|User");
        row("comment user without name", "comment", R"({"id":4,"user":{}})", "4|User");
        row("comment user as text", "comment", R"({"user":"Neema"})", kFails);
        row("comment reply delete flag as 1", "comment", R"({"replies":[{"can_delete":1}]})",
            kFails);

        // Class detail and its recordings.
        row("recording without title", "recording", R"({})", "Recording||absent|absent");
        row("recording started as number", "recording", R"({"started_at":17})", kFails);
        row("room detail defaults", "roomDetail", R"({"slug":"r1"})", "-|0|absent|absent|absent");
        // An empty object is a valid recording, since it has no required key, so two of them count
        // as 2.
        row("room detail full", "roomDetail",
            R"({"slug":"r1","can_join":true,"recordings":[{},{}],"description":"D",
                "cancel_reason":"Ill","calendar_url":"webcal:\/\/c.example/r1.ics"})",
            "join|2|D|Ill|webcal://c.example/r1.ics");
        row("room detail without slug", "roomDetail", R"({"can_join":true})", kFails);
        row("room detail join as 1", "roomDetail", R"({"slug":"r1","can_join":1})", kFails);
        row("room detail recording not an object", "roomDetail",
            R"({"slug":"r1","recordings":["a"]})", kFails);

        // Course detail, sections and the calendar.
        row("course detail enrollment object wins", "courseDetail",
            R"({"slug":"ai","enrollment":{},"is_enrolled":false})", "enrolled|absent|absent");
        // null counts neither as an enrolment nor as a refusal: the decision goes on to
        // is_enrolled.
        row("course detail enrollment null", "courseDetail",
            R"({"slug":"ai","enrollment":null,"is_enrolled":true})", "enrolled|absent|absent");
        row("course detail nothing said", "courseDetail", R"({"slug":"ai"})", "-|absent|absent");
        row("course detail next lesson null", "courseDetail", R"({"slug":"ai","next_lesson":null})",
            "-|absent|absent");
        // The slug is kept without a title, and the title stays absent rather than empty.
        row("course detail next lesson without title", "courseDetail",
            R"({"slug":"ai","next_lesson":{"slug":"l2"}})", "-|l2|absent");
        row("course detail next lesson as text", "courseDetail",
            R"({"slug":"ai","next_lesson":"l2"})", kFails);
        row("section defaults", "section", R"({})", "|0");
        row("section description as number", "section", R"({"description":3})", kFails);
        row("section lesson without slug", "section", R"({"lessons":[{}]})", kFails);
        // Missing neighbour months are empty texts: the three bars enclose an empty previous and
        // an empty next month.
        row("calendar without events", "calendar", R"({"month":"March 2026"})", "March 2026|||0");
        row("calendar today as number", "calendar", R"({"today":20260304})", kFails);
        row("calendar event without slug", "calendar", R"({"events":[{"title":"x"}]})", kFails);

        // Home and progress read only their top-level keys.
        row("home wrapped in data", "home", R"({"data":{"live":[{"slug":"r1"}]}})", "0");
        // A bad entry is not skipped: the second course has no slug, and the good room and course
        // are lost with it.
        row("home bad course fails it all", "home",
            R"({"live":[{"slug":"r1"}],"my_courses":[{"slug":"a"},{"title":"x"}]})", kFails);
        row("home list as object", "home", R"({"upcoming":{}})", kFails);
        // The wrapper hides the keys from the reader, and missing keys read as 0, so this does not
        // fail.
        row("progress wrapped in data", "progress", R"({"data":{"attended_seconds":60}})", "0|0");
        row("progress attendance", "progress",
            R"({"attendance":[{"room":{"slug":"r1"}},{}],"attended_seconds":5400.9})", "2|5400");
        row("progress attendance room as list", "progress", R"({"attendance":[{"room":[]}]})",
            kFails);
    }

    void readOneRecord()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);

        // Parsed outside the try, so a row whose input is not JSON at all cannot pass as an
        // expected kFails.
        const JsonDocument value = json::parse(input);
        QString got;
        try {
            got = readers().at(reader)(value);
        } catch (const JsonParseError &) {
            got = kFails;
        }
        QCOMPARE(got, expected);
    }

    // Every key of the detail records lands in its own field (a swapped or misspelt key shows).
    void detailRecordsKeepEveryKey()
    {
        // resume_at 75.5 ends as 75. The replies go three comments deep; the innermost has an id
        // alone, which brings out the defaults for body, user and delete flag.
        const LessonDetail lesson = LessonDetail::fromJson(json::parse(R"({
            "id": 9, "slug": "l1", "title": "Tokens", "duration_label": "12 min",
            "thumbnail_url": "https:\/\/i.example/l1.png", "course": {"title": "AI basics"},
            "progress": {"percent": 40, "completed": false}, "can_play": true,
            "sources": [{"label": "720p", "url": "https:\/\/v.example/720"}], "resume_at": 75.5,
            "resources": [{"title": "Slides", "type": "file", "url": "https:\/\/f.example/s.pdf",
                           "size_label": "2 MB"}],
            "comments": [{"id": 4, "body": "Nice", "user": {"name": "Ali"}, "can_delete": true,
                          "replies": [{"id": 5, "body": "Thanks", "replies": [{"id": 6}]}]}],
            "description": "About tokens", "topic": {"title": "Basics"}})"));
        // Filled by position: the card part comes first, then the detail's own fields in the order
        // they are declared. A field added or moved in the model has to be added or moved here
        // too.
        const LessonDetail expected { LessonCard { 9, "l1", "Tokens", QStringLiteral("12 min"),
                                          QStringLiteral("https://i.example/l1.png"),
                                          NamedRef { "AI basics" }, LessonProgress { 40, false } },
            true, { VideoSource { "720p", "https://v.example/720" } }, 75,
            { LessonResource { "Slides", "file", QStringLiteral("https://f.example/s.pdf"),
                QStringLiteral("2 MB") } },
            { LessonComment { 4, "Nice", LiveRoomUser { "Ali" }, true,
                { LessonComment { 5, "Thanks", LiveRoomUser { "User" }, false,
                    { LessonComment { 6, "", LiveRoomUser { "User" }, false, {} } } } } } },
            QStringLiteral("About tokens"), QStringLiteral("Basics") };
        QCOMPARE(lesson, expected);

        // There is no id, so the card's is 0 below. next_lesson is an object in the JSON but lands
        // in two separate fields, slug and title.
        const CourseDetail course = CourseDetail::fromJson(json::parse(R"({
            "slug": "ai", "title": "AI basics", "summary": "S", "level_label": "Beginner",
            "thumbnail_url": "https:\/\/i.example/ai.png", "lessons_count": 3,
            "is_enrolled": true, "instructor": {"name": "Dr Neema"},
            "progress": {"total": 3, "completed": 1, "percent": 33, "started": true},
            "sections": [{"title": "One", "description": "d", "lessons": [{"slug": "l1"}]}],
            "rooms": [{"slug": "r1"}], "can_enroll": true, "description": "Long",
            "next_lesson": {"slug": "l2", "title": "Two"}})"));
        // The lesson and the room were sent with just a slug; what remains is empty, 0, false or
        // absent. The section keeps its title and lessons, and its description has no place here.
        const CourseDetail expectedCourse {
            CourseCard { 0, "ai", "AI basics", QStringLiteral("S"), QStringLiteral("Beginner"),
                QStringLiteral("https://i.example/ai.png"), 3, true, NamedRef { "Dr Neema" },
                CourseProgress { 3, 1, 33, true } },
            { CourseSection { "One", { LessonCard { 0, "l1", "", {}, {}, {}, {} } } } },
            { RoomCard { 0, "r1", "", "", "", false, 0, {}, {}, {} } }, true, true,
            QStringLiteral("Long"), QStringLiteral("l2"), QStringLiteral("Two")
        };
        QCOMPARE(course, expectedCourse);

        // The id is sent as 12.0, which reads as the whole number 12.
        const RoomCard room = RoomCard::fromJson(json::parse(R"({"id": 12.0, "slug": "r1",
            "title": "Live Q&A", "status": "live", "status_label": "Live", "is_live": true,
            "duration_minutes": 60, "scheduled_at": "2026-03-04T10:00:00Z",
            "host": {"name": "Ali"}, "course": {"title": "AI basics"}})"));
        // The outer brackets keep the macro from taking the commas inside the braces as its own.
        // The time is built from UTC, so the check does not depend on the machine's zone.
        QCOMPARE(room,
            (RoomCard { 12, "r1", "Live Q&A", "live", "Live", true, 60,
                QDateTime(QDate(2026, 3, 4), QTime(10, 0), QTimeZone::utc()).toLocalTime(),
                NamedRef { "Ali" }, NamedRef { "AI basics" } }));

        // The three counts are taken from their keys, not from the lists: rooms_count is 3 while
        // one room is sent. As 1, 2 and 3 differ, a swap would show.
        const InstructorDetail instructor = InstructorDetail::fromJson(json::parse(R"({"id": 4,
            "name": "Ali", "courses_count": 1, "lessons_count": 2, "rooms_count": 3,
            "courses": [{"slug": "ai"}], "lessons": [{"slug": "l1"}, {"slug": "l2"}],
            "rooms": [{"slug": "r1"}]})"));
        QCOMPARE(instructor.instructor, (InstructorCard { 4, "Ali", 1, 2, 3 }));
        QCOMPARE(instructor.courses.size(), 1u);
        QCOMPARE(instructor.lessons[1].slug, QStringLiteral("l2"));
        QCOMPARE(instructor.rooms.size(), 1u);

        const LearningCalendar calendar = LearningCalendar::fromJson(json::parse(R"({
            "month": "March 2026", "prev_month": "2026-02", "next_month": "2026-04",
            "today": "2026-03-04", "events": [{"slug": "r1"}, {"slug": "r2"}]})"));
        // Kept as sent, since the calendar page puts these keys into its next request.
        QCOMPARE(calendar.prevMonth, QStringLiteral("2026-02"));
        QCOMPARE(calendar.nextMonth, QStringLiteral("2026-04"));
        QCOMPARE(calendar.events[1].slug, QStringLiteral("r2"));
    }

    void firstFieldErrorRules_data()
    {
        QTest::addColumn<FieldErrors>("errors");
        QTest::addColumn<QString>("strict");
        QTest::addColumn<QString>("any");

        const QString message = QStringLiteral("The given data was invalid.");
        // title comes first though it sorts after starts_at, so FieldErrors has to keep the order
        // given; sorted by name, the first message would be "Pick a time."
        QTest::newRow("first field first message")
            << FieldErrors { { "title", { "Title is required.", "Too short." } },
                   { "starts_at", { "Pick a time." } } }
            << "Title is required."
            << "Title is required.";
        // The one row where the helpers differ: the strict one stops at the first field and,
        // finding it empty, falls back to the exception's message; the other goes on to the next
        // field.
        QTest::newRow("first field without messages")
            << FieldErrors { { "title", {} }, { "starts_at", { "Pick a time." } } } << message
            << "Pick a time.";
        QTest::newRow("no fields") << FieldErrors {} << message << message;
    }

    void firstFieldErrorRules()
    {
        QFETCH(FieldErrors, errors);
        QFETCH(QString, strict);
        QFETCH(QString, any);

        QCOMPARE(strictFieldError(withFields(errors)), strict);
        QCOMPARE(anyFieldError(withFields(errors)), any);
        // An error made from a message alone, with no field errors passed; both helpers then give
        // that message itself.
        const ApiException bare(QStringLiteral("Cannot reach the server."));
        QCOMPARE(strictFieldError(bare), bare.message());
        QCOMPARE(anyFieldError(bare), bare.message());
    }
};

ZELQA_TEST(LearningRecordsTest);

} // namespace learning_records_test

#include "learning_records_test.moc"
