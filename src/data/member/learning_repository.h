#pragma once

// The member's side of the learning API under "/learning": courses, lessons, classes,
// instructors, categories, progress and the calendar, with the providers the screens watch.

#include "core/providers/provider_container.h"
#include "data/member/live_host_path.h"
#include "models/member/learning.h"
#include "models/member/live_class.h"

#include <QCoro/QCoroTask>
#include <QHashFunctions>
#include <QString>
#include <optional>
#include <vector>

class ApiClient;

/// One endpoint per method; keeps no state between calls. Slugs travel as one path segment
/// each: "", "." and ".." fail with ApiException before anything is sent.
class LearningRepository
{
public:
    explicit LearningRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<LearningHome> home();
    QCoro::Task<std::vector<LearningCategoryCard>> categories();
    QCoro::Task<LearningCategoryDetail> category(QString slug);
    QCoro::Task<InstructorDetail> instructor(qint64 id);
    QCoro::Task<LearningProgressDashboard> progressDashboard();
    QCoro::Task<LessonDetail> lesson(QString slug);
    QCoro::Task<> deleteComment(QString lessonSlug, qint64 commentId);
    /// A reply to the comment `parentId` when given, else a comment of its own.
    QCoro::Task<LessonComment> comment(
        QString lessonSlug, QString body, std::optional<qint64> parentId = std::nullopt);
    /// The reply is not read.
    QCoro::Task<> setCompleted(QString lessonSlug, bool completed);
    /// One progress beacon: "duration" is left out below 1 second, and `watched` goes out
    /// clamped to 0..600.
    QCoro::Task<> reportProgress(
        QString lessonSlug, qint64 duration, QString event, qint64 position, qint64 watched);

    /// The classes of one tab ("live", "upcoming", "completed"), in the server's order.
    QCoro::Task<std::vector<RoomCard>> rooms(QString tab);
    QCoro::Task<RoomDetail> room(QString slug);

    /// The server's word on the enrolment, or "You are enrolled.".
    QCoro::Task<QString> enroll(QString slug);
    QCoro::Task<CourseDetail> course(QString slug);
    /// An empty search sends no "q"; `mine` sends "mine" = 1.
    QCoro::Task<std::vector<CourseCard>> courses(QString search, bool mine = false);
    /// An empty search sends no "q"; "status" only when given.
    QCoro::Task<std::vector<LessonCard>> lessons(
        QString search, std::optional<QString> status = std::nullopt);
    QCoro::Task<std::vector<InstructorCard>> instructors(QString search);
    /// `month` is "yyyy-MM"; it is sent even when empty.
    QCoro::Task<LearningCalendar> calendar(QString month);

    // The live class's side channel under "/learning/rooms/<slug>/"; replies have no envelope.
    // Every result that is read is parsed, so a reply that does not parse fails the call.

    /// The reply's "config" object.
    QCoro::Task<LiveJoinConfig> join(QString slug);
    /// Tells the server the member left; the reply is not read.
    QCoro::Task<> leave(QString slug);
    QCoro::Task<LiveRoomFeed> liveFeed(QString slug);
    /// `type` is "chat" or "question"; yields the created message.
    QCoro::Task<LiveRoomMessage> sendLiveMessage(QString slug, QString text, QString type);
    QCoro::Task<> setHand(QString slug, bool raised);
    /// These three yield the reply's "polls".
    QCoro::Task<std::vector<LivePoll>> createPoll(
        QString slug, QString question, QStringList options);
    QCoro::Task<std::vector<LivePoll>> votePoll(QString slug, qint64 pollId, qint64 option);
    QCoro::Task<std::vector<LivePoll>> closePoll(QString slug, qint64 pollId);
    QCoro::Task<> moderateRoom(QString slug, Json body);
    /// POSTs `body` (an empty object when none) to `path` under the class; yields the reply's
    /// "message", or "Done." when the reply is no object or has none.
    QCoro::Task<QString> hostAction(QString slug, LiveHostPath path);
    QCoro::Task<QString> hostAction(QString slug, LiveHostPath path, Json body);
    QCoro::Task<LiveBoardFeed> board(QString slug);
    /// Sends only the switches that are given.
    QCoro::Task<LiveBoardState> updateBoard(QString slug, std::optional<bool> active,
        std::optional<bool> allCanDraw, std::optional<bool> clear);
    QCoro::Task<> addBoardStroke(
        QString slug, QString colour, std::vector<qint64> points, QString uid, qint64 width);
    QCoro::Task<> deleteBoardStroke(QString slug, qint64 strokeId);

private:
    ApiClient &m_api;
};

/// What the course list is filtered by.
struct CoursesKey
{
    bool mine = false;
    QString search;

    friend bool operator==(const CoursesKey &, const CoursesKey &) = default;
    friend size_t qHash(const CoursesKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.mine, key.search);
    }
};

/// What the lesson list is filtered by.
struct LessonsKey
{
    QString search;
    std::optional<QString> status;

    friend bool operator==(const LessonsKey &, const LessonsKey &) = default;
    friend size_t qHash(const LessonsKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.search, key.status.has_value(), key.status.value_or(QString()));
    }
};

extern const ServiceProvider<LearningRepository> learningRepositoryProvider;

extern const FutureProvider<LearningHome> learningHomeProvider;
extern const FutureProvider<std::vector<LearningCategoryCard>> learningCategoriesProvider;
/// Keyed by the category's slug.
extern const FutureFamily<LearningCategoryDetail, QString> learningCategoryProvider;
/// Keyed by the instructor's id.
extern const FutureFamily<InstructorDetail, qint64> instructorProvider;
extern const FutureProvider<LearningProgressDashboard> learningProgressProvider;
/// Keyed by the lesson's slug.
extern const FutureFamily<LessonDetail, QString> lessonDetailProvider;

/// Keyed by the tab.
extern const FutureFamily<std::vector<RoomCard>, QString> roomsProvider;
/// Keyed by the class's slug.
extern const FutureFamily<RoomDetail, QString> roomDetailProvider;

/// Keyed by the course's slug.
extern const FutureFamily<CourseDetail, QString> courseDetailProvider;
extern const FutureFamily<std::vector<CourseCard>, CoursesKey> coursesProvider;
extern const FutureFamily<std::vector<LessonCard>, LessonsKey> lessonsProvider;
/// Keyed by the search text.
extern const FutureFamily<std::vector<InstructorCard>, QString> instructorsProvider;
/// Keyed by the month, "yyyy-MM".
extern const FutureFamily<LearningCalendar, QString> learningCalendarProvider;
