#pragma once

// The learning extras' replies under "/admin/learning": topics, live rooms, attendance,
// progress and instructors. Counts the screens show as the server sent them (5, 5.0, "5") are
// kept in their text form; numbers the client works with go through the checked conversions.
// A key of the wrong type in a row is read as absent, as the screens always did; a list or
// object of the wrong shape where a list or object belongs fails the read.

#include "core/json_fwd.h"
#include "models/admin/admin_list.h"
#include "models/status_word.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>
#include <vector>

/// A whole number of a reply, a real truncated toward zero; nothing when the key is absent or
/// holds no number, or a number no 64-bit integer holds (infinity, NaN, beyond range).
[[nodiscard]] std::optional<qint64> extrasWholeNumber(JsonView object, std::string_view key);

enum class LiveRoomState { live, scheduled, ended, Unknown };
enum class LiveRoleKind { participant, host, Unknown };
enum class LiveMessageKind { chat, question, Unknown };

using LiveRoomStatus = StatusWord<LiveRoomState>;
using LiveRole = StatusWord<LiveRoleKind>;
using LiveMessageType = StatusWord<LiveMessageKind>;

[[nodiscard]] LiveRoomStatus liveRoomStatus(const QString &word);
[[nodiscard]] LiveRole liveRole(const QString &word);
[[nodiscard]] LiveMessageType liveMessageType(const QString &word);

/// A course or room offered by a list's filter; entries without a numeric "id" are left out.
struct LearningPick
{
    qint64 id = 0;
    QString title;

    friend bool operator==(const LearningPick &, const LearningPick &) = default;
};

struct LearningTopic
{
    /// Needed to edit or delete it.
    std::optional<qint64> id;
    QString position;
    QString title;
    /// "" when absent.
    QString courseTitle;
    QString lessons;
    QString description;
    /// What deleting the topic affects, one line each.
    QStringList deleteImpact;

    [[nodiscard]] static LearningTopic fromJson(JsonView obj);

    friend bool operator==(const LearningTopic &, const LearningTopic &) = default;
};

struct LearningTopicsPage : AdminList<LearningTopic>
{
    std::vector<LearningPick> courses;
    bool canManage = false;

    [[nodiscard]] static LearningTopicsPage fromJson(JsonView reply);
};

struct AttendanceSession
{
    std::optional<qint64> roomId;
    bool roomDeleted = false;
    QString roomTitle;
    std::optional<QDateTime> startedAt;
    /// "ended_at" is present: the session is over (its time may still be unreadable).
    bool ended = false;
    std::optional<QDateTime> endedAt;
    QString attendees;
    QString peak;
    qint64 averageSeconds = 0;

    /// The room a tap opens: none when it was deleted or has no id.
    [[nodiscard]] std::optional<qint64> openableRoom() const;
    [[nodiscard]] static AttendanceSession fromJson(JsonView obj);

    friend bool operator==(const AttendanceSession &, const AttendanceSession &) = default;
};

struct AttendanceSummary
{
    QString sessions = QStringLiteral("0");
    QString attendees = QStringLiteral("0");
    QString perSession = QStringLiteral("0");
};

struct AttendancePage : AdminList<AttendanceSession>
{
    std::vector<LearningPick> rooms;
    AttendanceSummary summary;

    [[nodiscard]] static AttendancePage fromJson(JsonView reply);
};

/// A row of the progress list by learner.
struct LearnerRow
{
    std::optional<qint64> id;
    QString name;
    QString email;
    QString enrolled;
    QString started;
    QString completed;
    qint64 watchSeconds = 0;
    /// Present (even when unreadable): the row shows a "Last active" line.
    bool hasLastActivity = false;
    std::optional<QDateTime> lastActivityAt;

    [[nodiscard]] static LearnerRow fromJson(JsonView obj);

    friend bool operator==(const LearnerRow &, const LearnerRow &) = default;
};

/// A row of the progress list by course.
struct CourseProgressRow
{
    QString title;
    QString averageCompletion;
    /// Absent: nothing.
    std::optional<QString> category;
    QString lessons;
    QString enrolled;
    QString startedLearners;
    QString completed;

    [[nodiscard]] static CourseProgressRow fromJson(JsonView obj);

    friend bool operator==(const CourseProgressRow &, const CourseProgressRow &) = default;
};

using LearnersPage = AdminList<LearnerRow>;
using CourseProgressPage = AdminList<CourseProgressRow>;
[[nodiscard]] LearnersPage learnersPageFromJson(JsonView reply);
[[nodiscard]] CourseProgressPage courseProgressPageFromJson(JsonView reply);

struct InstructorRow
{
    /// Needed to take access away.
    std::optional<qint64> id;
    QString name;
    QString email;
    QString rooms;
    QString lessons;
    QString courses;

    [[nodiscard]] static InstructorRow fromJson(JsonView obj);

    friend bool operator==(const InstructorRow &, const InstructorRow &) = default;
};

struct InstructorsPage : AdminList<InstructorRow>
{
    bool canManage = false;

    [[nodiscard]] static InstructorsPage fromJson(JsonView reply);
};

/// A member who may be made an instructor.
struct InstructorCandidate
{
    /// Needed to choose it.
    std::optional<qint64> id;
    QString name;
    QString email;

    [[nodiscard]] static InstructorCandidate fromJson(JsonView obj);
    /// The reply's "data" rows.
    [[nodiscard]] static std::vector<InstructorCandidate> listFromJson(JsonView reply);
};

struct LiveServerCheck
{
    bool reachable = false;
    QString error = QStringLiteral("unknown error");
};

struct LiveServerState
{
    QString label = QStringLiteral("Video server");
    bool configured = false;
    std::optional<QString> serverUrl;
    bool recording = false;
    bool turn = false;
    QStringList issues;
    QStringList warnings;
};

struct LiveNowRow
{
    /// The room it opens.
    std::optional<qint64> id;
    QString title;
    QString hostName = QStringLiteral("—");
    std::optional<QString> category;
    QString present;
    QString peak;
    std::optional<QDateTime> startedAt;

    [[nodiscard]] static LiveNowRow fromJson(JsonView obj);
};

struct LiveRecentRow
{
    std::optional<qint64> roomId;
    bool roomDeleted = false;
    QString roomTitle;
    QString hostName = QStringLiteral("—");
    QString attendees;
    QString peak;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> endedAt;

    /// The room a tap opens: none when it was deleted or has no id.
    [[nodiscard]] std::optional<qint64> openableRoom() const;
    [[nodiscard]] static LiveRecentRow fromJson(JsonView obj);
};

/// The live tab's reply: the video server, the classes live now and those ended lately.
struct LiveOverview
{
    LiveServerState server;
    /// Present when the server ran the check.
    std::optional<LiveServerCheck> check;
    std::vector<LiveNowRow> live;
    std::vector<LiveRecentRow> recent;

    [[nodiscard]] static LiveOverview fromJson(JsonView reply);
};

struct LiveRoomFacts
{
    QString title;
    LiveRoomStatus status;
    QString hostName = QStringLiteral("—");
    std::optional<QString> category;
};

struct LiveRoomSession
{
    std::optional<QDateTime> startedAt;
    bool ended = false;
    std::optional<QDateTime> endedAt;
    QString peak;
};

struct LiveAttendee
{
    QString name;
    LiveRole role;
    qint64 totalSeconds = 0;
    QString joinCount;
    std::optional<QDateTime> firstJoinedAt;
    bool present = false;
    bool handRaised = false;
    bool removed = false;
    std::optional<QString> removedBy;

    [[nodiscard]] static LiveAttendee fromJson(JsonView obj);
};

struct LiveChatMessage
{
    /// Needed to remove it.
    std::optional<qint64> id;
    QString userName;
    std::optional<QDateTime> createdAt;
    LiveMessageType type;
    bool deleted = false;
    QString body;

    [[nodiscard]] static LiveChatMessage fromJson(JsonView obj);
};

/// One live class: the room, its current or last session, who came and the chat. A reply
/// without its "room" object fails.
struct LiveRoomReport
{
    LiveRoomFacts room;
    std::optional<LiveRoomSession> session;
    std::vector<LiveAttendee> attendances;
    std::vector<LiveChatMessage> messages;
    bool canModerate = false;

    [[nodiscard]] static LiveRoomReport fromJson(JsonView reply);
};

struct LearnerStats
{
    QString coursesEnrolled = QStringLiteral("0");
    QString coursesCompleted = QStringLiteral("0");
    QString started = QStringLiteral("0");
    QString completed = QStringLiteral("0");
    qint64 watchSeconds = 0;
};

struct LearnerCourse
{
    QString title;
    /// As sent, for the badge.
    QString percentText;
    /// 0 when absent.
    double percent = 0;
    /// The bar's fill: the percent as a whole number, 0 when absent.
    qint64 wholePercent = 0;
    QString completed;
    QString total;
    bool enrolled = false;
    std::optional<QDateTime> enrolledAt;
};

struct LearnerLesson
{
    QString title;
    bool completed = false;
    QString course = QStringLiteral("—");
    qint64 watchedSeconds = 0;
    qint64 durationSeconds = 0;
    std::optional<QDateTime> lastWatchedAt;
};

struct LearnerLiveClass
{
    QString roomTitle;
    std::optional<QDateTime> joinedAt;
    qint64 totalSeconds = 0;
    QString joinCount;
    LiveRole role;
};

/// One member's progress. Lists and maps of the wrong kind read as empty.
struct LearnerReport
{
    QString email = QStringLiteral("—");
    LearnerStats stats;
    std::vector<LearnerCourse> courses;
    std::vector<LearnerLesson> lessons;
    std::vector<LearnerLiveClass> attendance;

    [[nodiscard]] static LearnerReport fromJson(JsonView reply);
};
