#pragma once

// The learning extras under "/admin/learning": topics, live rooms, attendance, progress and
// instructors, read into the records of models/admin/admin_learning_extras.h. Every write yields
// the notice to show: the server's "message", else "Done.".

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/admin/admin_learning_extras.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class ApiClient;

/// What a topic's save sends.
struct TopicBody
{
    /// A new topic's course ("learning_course_id"); an edit sends none.
    std::optional<qint64> courseId;
    QString title;
    /// Sent as null when absent.
    std::optional<QString> description;
    /// Sent as null when absent.
    std::optional<qint64> position;

    friend bool operator==(const TopicBody &, const TopicBody &) = default;
};

class LearningExtrasRepository
{
public:
    explicit LearningExtrasRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<LearningTopicsPage> topics(std::optional<qint64> course, qint64 page);
    /// A new topic (no id) is posted; an edit is put.
    QCoro::Task<QString> saveTopic(std::optional<qint64> id, TopicBody body);
    QCoro::Task<QString> deleteTopic(qint64 id, QString reason);

    /// "check" = 1 asks the server to probe the video server too.
    QCoro::Task<LiveOverview> live(bool check);
    QCoro::Task<LiveRoomReport> liveRoom(qint64 roomId);
    QCoro::Task<QString> deleteLiveMessage(qint64 roomId, qint64 messageId);

    QCoro::Task<AttendancePage> attendance(std::optional<qint64> room, std::optional<QDate> from,
        std::optional<QDate> to, qint64 page);
    /// The progress list by learner ("tab" = "learners").
    QCoro::Task<LearnersPage> progressByLearner(QString q, qint64 page);
    /// The progress list by course ("tab" = "courses").
    QCoro::Task<CourseProgressPage> progressByCourse(QString q, qint64 page);
    QCoro::Task<LearnerReport> learner(qint64 userId);

    QCoro::Task<InstructorsPage> instructors(QString q, qint64 page);
    QCoro::Task<QString> grantInstructor(qint64 userId);
    QCoro::Task<QString> revokeInstructor(qint64 id, QString reason);
    /// Members who may be made instructors; the reply's "data" rows.
    QCoro::Task<std::vector<InstructorCandidate>> candidates(QString q);

private:
    QCoro::Task<JsonDocument> progress(QString tab, QString q, qint64 page);

    ApiClient &m_api;
};

extern const ServiceProvider<LearningExtrasRepository> learningExtrasRepositoryProvider;
