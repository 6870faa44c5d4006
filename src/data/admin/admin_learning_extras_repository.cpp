/*
 * Talks to the server about learning topics, live rooms, attendance, progress and instructors. The
 * small helpers build paths below one base and the JSON bodies; the repository's methods add query
 * parameters, await the client and hand the reply to a model's reader, or, for writes, to
 * messageOr for the text to show. The two progress lists share one private request and differ in
 * the tab they ask for and the reader they use. Nothing is kept between calls except the reference
 * to the client.
 */
#include "data/admin/admin_learning_extras_repository.h"

#include "core/api_client.h"
#include "core/format.h"
#include "core/json.h"
#include "data/server_message.h"

#include <nlohmann/json.hpp>

namespace admin_learning_extras_api {

const QString kExtrasBase = QStringLiteral("/admin/learning");

// The rest must begin with its own slash, since the two parts are simply joined.
QString extrasPath(const QString &rest)
{
    return kExtrasBase + rest;
}

// Adds the slash before the id itself, so the list must not end in one: "/topics" and 7 give
// "/admin/learning/topics/7".
QString extrasItemPath(const QString &list, qint64 id)
{
    return extrasPath(list) + u'/' + QString::number(id);
}

// The "reason" member is present even when the text is empty, in which case it goes out as "".
Json extrasReasonBody(const QString &reason)
{
    Json body = Json::object();
    body["reason"] = reason.toStdString();
    return body;
}

// Absent values are treated in two ways here: a missing course drops its key, while a missing
// description or position is sent as an explicit null. The function does not know whether the
// topic is new, so the caller must leave courseId empty for an edit.
Json topicJson(const TopicBody &topic)
{
    Json body = Json::object();
    if (topic.courseId) {
        body["learning_course_id"] = *topic.courseId;
    }
    body["title"] = topic.title.toStdString();
    // A default-built Json is null. Both branches are wrapped in Json because the conditional
    // needs one common type; a description that is present but empty is sent as "", not null.
    body["description"] = topic.description ? Json(topic.description->toStdString()) : Json();
    body["position"] = topic.position ? Json(*topic.position) : Json();
    return body;
}

void addPage(ApiClient::Query &query, qint64 page)
{
    query.append({ QStringLiteral("page"), page });
}

} // namespace admin_learning_extras_api

using namespace admin_learning_extras_api;

QCoro::Task<LearningTopicsPage> LearningExtrasRepository::topics(
    std::optional<qint64> course, qint64 page)
{
    ApiClient::Query query;
    if (course) {
        query.append({ QStringLiteral("course"), *course });
    }
    addPage(query, page);
    const JsonDocument reply
        = co_await m_api.get(extrasPath(QStringLiteral("/topics")), std::move(query));
    co_return LearningTopicsPage::fromJson(reply);
}

// The topic is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle once the coroutine has suspended.
QCoro::Task<QString> LearningExtrasRepository::saveTopic(std::optional<qint64> id, TopicBody topic)
{
    // One body serves both branches, so new topics and edits differ only in verb, path and
    // whatever courseId the caller set.
    Json body = topicJson(topic);
    const QString list = QStringLiteral("/topics");
    if (id) {
        const JsonDocument reply = co_await m_api.put(extrasItemPath(list, *id), std::move(body));
        co_return messageOr(reply);
    }
    const JsonDocument reply = co_await m_api.post(extrasPath(list), std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<QString> LearningExtrasRepository::deleteTopic(qint64 id, QString reason)
{
    Json body = extrasReasonBody(reason);
    // The reason travels as the body of the DELETE request, not in the query.
    const JsonDocument reply
        = co_await m_api.del(extrasItemPath(QStringLiteral("/topics"), id), std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<LiveOverview> LearningExtrasRepository::live(bool check)
{
    ApiClient::Query query;
    // Without the check the parameter is left out altogether; 0 is not sent.
    if (check) {
        query.append({ QStringLiteral("check"), qint64(1) });
    }
    const JsonDocument reply
        = co_await m_api.get(extrasPath(QStringLiteral("/live")), std::move(query));
    co_return LiveOverview::fromJson(reply);
}

QCoro::Task<LiveRoomReport> LearningExtrasRepository::liveRoom(qint64 roomId)
{
    const JsonDocument reply = co_await m_api.get(extrasItemPath(QStringLiteral("/live"), roomId));
    co_return LiveRoomReport::fromJson(reply);
}

QCoro::Task<QString> LearningExtrasRepository::deleteLiveMessage(qint64 roomId, qint64 messageId)
{
    // Messages are addressed below their room: room 4 and message 9 give
    // "/admin/learning/live/4/messages/9".
    const QString path = extrasItemPath(QStringLiteral("/live"), roomId)
        + QStringLiteral("/messages/") + QString::number(messageId);
    const JsonDocument reply = co_await m_api.del(path);
    co_return messageOr(reply);
}

QCoro::Task<AttendancePage> LearningExtrasRepository::attendance(
    std::optional<qint64> room, std::optional<QDate> from, std::optional<QDate> to, qint64 page)
{
    // The three filters are independent of each other: with only a start date, "from" is sent and
    // "to" is not, leaving that side open. The page is sent in every case.
    ApiClient::Query query;
    if (room) {
        query.append({ QStringLiteral("room"), *room });
    }
    if (from) {
        query.append({ QStringLiteral("from"), format::serverDate(*from) });
    }
    if (to) {
        query.append({ QStringLiteral("to"), format::serverDate(*to) });
    }
    addPage(query, page);
    const JsonDocument reply
        = co_await m_api.get(extrasPath(QStringLiteral("/attendance")), std::move(query));
    co_return AttendancePage::fromJson(reply);
}

// Returns the raw document because the shape of the rows depends on the tab; progressByLearner and
// progressByCourse each pair a tab with the matching reader. A new tab needs both.
QCoro::Task<JsonDocument> LearningExtrasRepository::progress(QString tab, QString q, qint64 page)
{
    ApiClient::Query query;
    query.append({ QStringLiteral("tab"), tab });
    if (!q.isEmpty()) {
        query.append({ QStringLiteral("q"), q });
    }
    addPage(query, page);
    co_return co_await m_api.get(extrasPath(QStringLiteral("/progress")), std::move(query));
}

QCoro::Task<LearnersPage> LearningExtrasRepository::progressByLearner(QString q, qint64 page)
{
    const JsonDocument reply = co_await progress(QStringLiteral("learners"), std::move(q), page);
    co_return learnersPageFromJson(reply);
}

QCoro::Task<CourseProgressPage> LearningExtrasRepository::progressByCourse(QString q, qint64 page)
{
    const JsonDocument reply = co_await progress(QStringLiteral("courses"), std::move(q), page);
    co_return courseProgressPageFromJson(reply);
}

QCoro::Task<LearnerReport> LearningExtrasRepository::learner(qint64 userId)
{
    // The path of the progress list followed by a user's id addresses that one learner's report.
    const JsonDocument reply
        = co_await m_api.get(extrasItemPath(QStringLiteral("/progress"), userId));
    co_return LearnerReport::fromJson(reply);
}

QCoro::Task<InstructorsPage> LearningExtrasRepository::instructors(QString q, qint64 page)
{
    ApiClient::Query query;
    if (!q.isEmpty()) {
        query.append({ QStringLiteral("q"), q });
    }
    addPage(query, page);
    const JsonDocument reply
        = co_await m_api.get(extrasPath(QStringLiteral("/instructors")), std::move(query));
    co_return InstructorsPage::fromJson(reply);
}

QCoro::Task<QString> LearningExtrasRepository::grantInstructor(qint64 userId)
{
    Json body = Json::object();
    // The user is named in the body and the path stays that of the list, whereas revokeInstructor
    // puts its id in the path.
    body["user_id"] = userId;
    const JsonDocument reply
        = co_await m_api.post(extrasPath(QStringLiteral("/instructors")), std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<QString> LearningExtrasRepository::revokeInstructor(qint64 id, QString reason)
{
    Json body = extrasReasonBody(reason);
    const JsonDocument reply
        = co_await m_api.del(extrasItemPath(QStringLiteral("/instructors"), id), std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<std::vector<InstructorCandidate>> LearningExtrasRepository::candidates(QString q)
{
    ApiClient::Query query;
    // Unlike in instructors(), "q" is sent even when it is empty.
    query.append({ QStringLiteral("q"), q });
    const JsonDocument reply = co_await m_api.get(
        extrasPath(QStringLiteral("/instructors/candidates")), std::move(query));
    co_return InstructorCandidate::listFromJson(reply);
}

const ServiceProvider<LearningExtrasRepository> learningExtrasRepositoryProvider(
    [](ProviderContainer &c) {
        // The repository stores the client by reference, so the container's client has to outlive
        // it.
        return std::make_unique<LearningExtrasRepository>(c.read(apiClientProvider));
    });
