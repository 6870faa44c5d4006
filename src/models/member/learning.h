#pragma once

// The member's learning records: courses, lessons, classes ("rooms"), instructors and their
// details. They are stricter than the storefront's: a present value of the wrong JSON type
// fails the parse, booleans included (1 and 0 are not booleans here), while a missing "id"
// reads as 0 and the cards require their text "slug" instead.

#include "core/json_fwd.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

/// A related person or course, kept only by the name people see.
struct NamedRef
{
    QString name;

    /// The object under `key` of `obj`; nothing when it is missing or null. The name is taken
    /// from `nameKey`, else from "name", else it is empty.
    [[nodiscard]] static std::optional<NamedRef> maybe(
        JsonView obj, std::string_view key, std::string_view nameKey = "name");

    friend bool operator==(const NamedRef &, const NamedRef &) = default;
};

/// The member's progress in one course.
struct CourseProgress
{
    qint64 total = 0;
    qint64 completed = 0;
    qint64 percent = 0;
    bool started = false;

    [[nodiscard]] static CourseProgress fromJson(JsonView json);

    friend bool operator==(const CourseProgress &, const CourseProgress &) = default;
};

/// One course as lists show it.
struct CourseCard
{
    /// 0 when not sent; paths use the slug.
    qint64 id = 0;
    QString slug;
    QString title;
    std::optional<QString> summary;
    std::optional<QString> levelLabel;
    std::optional<QString> thumbnailUrl;
    std::optional<qint64> lessonsCount;
    /// Absent when the server did not say; screens take that as not enrolled.
    std::optional<bool> isEnrolled;
    std::optional<NamedRef> instructor;
    std::optional<CourseProgress> progress;

    [[nodiscard]] static CourseCard fromJson(JsonView json);

    friend bool operator==(const CourseCard &, const CourseCard &) = default;
};

/// One live class as lists show it.
struct RoomCard
{
    /// 0 when not sent; paths use the slug.
    qint64 id = 0;
    QString slug;
    QString title;
    /// "scheduled", "live", "ended", "cancelled" ...; empty when not sent.
    QString status;
    QString statusLabel;
    bool isLive = false;
    qint64 durationMinutes = 0;
    /// In local time.
    std::optional<QDateTime> scheduledAt;
    std::optional<NamedRef> host;
    /// The course's title (else its name).
    std::optional<NamedRef> course;

    [[nodiscard]] static RoomCard fromJson(JsonView json);

    friend bool operator==(const RoomCard &, const RoomCard &) = default;
};

/// The member's progress in one lesson.
struct LessonProgress
{
    qint64 percent = 0;
    bool completed = false;

    [[nodiscard]] static LessonProgress fromJson(JsonView json);

    friend bool operator==(const LessonProgress &, const LessonProgress &) = default;
};

/// One lesson as lists show it.
struct LessonCard
{
    /// 0 when not sent; paths use the slug.
    qint64 id = 0;
    QString slug;
    QString title;
    std::optional<QString> durationLabel;
    std::optional<QString> thumbnailUrl;
    /// The course's title (else its name).
    std::optional<NamedRef> course;
    std::optional<LessonProgress> progress;

    [[nodiscard]] static LessonCard fromJson(JsonView json);

    friend bool operator==(const LessonCard &, const LessonCard &) = default;
};

/// The learning home: the reply object itself, without a "data" envelope.
struct LearningHome
{
    std::vector<RoomCard> live;
    std::vector<LessonCard> continueWatching;
    std::vector<CourseCard> myCourses;
    std::vector<RoomCard> upcoming;
    std::vector<LessonCard> completed;

    [[nodiscard]] static LearningHome fromJson(JsonView json);

    friend bool operator==(const LearningHome &, const LearningHome &) = default;
};

struct LearningCategoryCard
{
    QString slug;
    QString name;
    qint64 coursesCount = 0;
    qint64 lessonsCount = 0;
    std::optional<QString> description;

    [[nodiscard]] static LearningCategoryCard fromJson(JsonView json);

    friend bool operator==(const LearningCategoryCard &, const LearningCategoryCard &) = default;
};

struct LearningCategoryDetail
{
    LearningCategoryCard category;
    std::vector<CourseCard> courses;
    std::vector<LessonCard> lessons;
    std::vector<RoomCard> rooms;

    [[nodiscard]] static LearningCategoryDetail fromJson(JsonView json);

    friend bool operator==(const LearningCategoryDetail &, const LearningCategoryDetail &)
        = default;
};

struct InstructorCard
{
    qint64 id = 0;
    QString name;
    qint64 coursesCount = 0;
    qint64 lessonsCount = 0;
    qint64 roomsCount = 0;

    [[nodiscard]] static InstructorCard fromJson(JsonView json);

    friend bool operator==(const InstructorCard &, const InstructorCard &) = default;
};

struct InstructorDetail
{
    InstructorCard instructor;
    /// As a category's lists.
    std::vector<CourseCard> courses;
    std::vector<LessonCard> lessons;
    std::vector<RoomCard> rooms;

    [[nodiscard]] static InstructorDetail fromJson(JsonView json);

    friend bool operator==(const InstructorDetail &, const InstructorDetail &) = default;
};

/// One live class the member attended.
struct RoomAttendance
{
    std::optional<RoomCard> room;

    [[nodiscard]] static RoomAttendance fromJson(JsonView json);

    friend bool operator==(const RoomAttendance &, const RoomAttendance &) = default;
};

/// The member's progress: the reply object itself, without a "data" envelope.
struct LearningProgressDashboard
{
    std::vector<CourseCard> courses;
    std::vector<LessonCard> completedLessons;
    std::vector<RoomAttendance> attendance;
    qint64 attendedSeconds = 0;

    [[nodiscard]] static LearningProgressDashboard fromJson(JsonView json);

    friend bool operator==(const LearningProgressDashboard &, const LearningProgressDashboard &)
        = default;
};

/// One playable quality of a lesson video.
struct VideoSource
{
    QString label;
    QString url;

    [[nodiscard]] static VideoSource fromJson(JsonView json);

    friend bool operator==(const VideoSource &, const VideoSource &) = default;
};

/// A link or file attached to a lesson.
struct LessonResource
{
    QString title;
    /// "link" for a web link; anything else is a file.
    QString type;
    /// "url", else "download_url".
    std::optional<QString> url;
    std::optional<QString> sizeLabel;

    [[nodiscard]] static LessonResource fromJson(JsonView json);

    friend bool operator==(const LessonResource &, const LessonResource &) = default;
};

/// The author of a comment or of a live-class message.
struct LiveRoomUser
{
    QString name;

    [[nodiscard]] static LiveRoomUser fromJson(JsonView json);

    friend bool operator==(const LiveRoomUser &, const LiveRoomUser &) = default;
};

struct LessonComment
{
    qint64 id = 0;
    QString body;
    LiveRoomUser user;
    bool canDelete = false;
    /// Parsed to any depth; screens show the first level.
    std::vector<LessonComment> replies;

    [[nodiscard]] static LessonComment fromJson(JsonView json);

    friend bool operator==(const LessonComment &, const LessonComment &) = default;
};

/// One lesson as its page shows it.
struct LessonDetail
{
    LessonCard lesson;
    bool canPlay = false;
    std::vector<VideoSource> sources;
    /// Second at which playback resumes.
    qint64 resumeAt = 0;
    std::vector<LessonResource> resources;
    std::vector<LessonComment> comments;
    std::optional<QString> description;
    std::optional<QString> topicTitle;

    [[nodiscard]] static LessonDetail fromJson(JsonView json);

    friend bool operator==(const LessonDetail &, const LessonDetail &) = default;
};

/// A recording of a class.
struct RoomRecording
{
    QString title;
    QString streamUrl;
    std::optional<QString> sizeLabel;
    std::optional<QDateTime> startedAt;

    [[nodiscard]] static RoomRecording fromJson(JsonView json);

    friend bool operator==(const RoomRecording &, const RoomRecording &) = default;
};

/// One class as its page shows it.
struct RoomDetail
{
    RoomCard room;
    /// The server lets this member join now.
    bool canJoin = false;
    std::vector<RoomRecording> recordings;
    std::optional<QString> description;
    std::optional<QString> cancelReason;
    std::optional<QString> calendarUrl;

    [[nodiscard]] static RoomDetail fromJson(JsonView json);

    friend bool operator==(const RoomDetail &, const RoomDetail &) = default;
};

/// One chapter of a course.
struct CourseSection
{
    QString title;
    std::vector<LessonCard> lessons;

    [[nodiscard]] static CourseSection fromJson(JsonView json);

    friend bool operator==(const CourseSection &, const CourseSection &) = default;
};

/// One course as its page shows it.
struct CourseDetail
{
    CourseCard card;
    std::vector<CourseSection> sections;
    std::vector<RoomCard> rooms;
    bool canEnroll = false;
    /// Any "enrollment" counts; without one, "is_enrolled".
    bool isEnrolled = false;
    std::optional<QString> description;
    std::optional<QString> nextLessonSlug;
    std::optional<QString> nextLessonTitle;

    [[nodiscard]] static CourseDetail fromJson(JsonView json);

    friend bool operator==(const CourseDetail &, const CourseDetail &) = default;
};

/// The classes of one month: the reply object itself, without a "data" envelope.
struct LearningCalendar
{
    /// The month's label as the server writes it.
    QString month;
    /// "yyyy-MM" keys of the neighbouring months.
    QString prevMonth;
    QString nextMonth;
    std::vector<RoomCard> events;

    [[nodiscard]] static LearningCalendar fromJson(JsonView json);

    friend bool operator==(const LearningCalendar &, const LearningCalendar &) = default;
};
