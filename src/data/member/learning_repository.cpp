/*
 * Implements the learning calls outside the live class's side channel, together with the providers
 * that offer the reads to screens. A provider reads the repository and starts one method, which
 * builds a path and query, awaits a single request and parses the reply into a model. Families
 * hand their key on as the method's arguments, so the key must hold everything that shapes the
 * request. Writes such as comments, completion and enrolment do not refresh a provider, so a
 * caller that needs fresh data has to arrange that itself.
 */
#include "data/member/learning_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace learning_api {

// A slug from a reply (or typed) stays one path segment whatever it holds.
QString slugPath(QStringView area, const QString &slug, QStringView rest = {})
{
    // `rest` must bring its own leading slash, unlike the one roomPath takes: u"videos", "intro"
    // and u"/comments" give "/learning/videos/intro/comments". The default adds nothing, which
    // addresses the item itself.
    return QStringLiteral("/learning/") + area.toString() + u'/' + ApiClient::pathSegment(slug)
        + rest.toString();
}

// List filters are sent only when they say something.
void addSearch(ApiClient::Query &query, const QString &search)
{
    // Only a text of length zero is left out; it is not trimmed, so a single space is still sent
    // as "q".
    if (!search.isEmpty()) {
        query.append({ QStringLiteral("q"), search });
    }
}

} // namespace learning_api

const ServiceProvider<LearningRepository> learningRepositoryProvider([](ProviderContainer &c) {
    // The repository holds a reference to the client, so the client must outlive it.
    return std::make_unique<LearningRepository>(c.read(apiClientProvider));
});

const FutureProvider<LearningHome> learningHomeProvider(
    [](Ref ref) { return ref.read(learningRepositoryProvider).home(); });

const FutureProvider<std::vector<LearningCategoryCard>> learningCategoriesProvider(
    [](Ref ref) { return ref.read(learningRepositoryProvider).categories(); });

const FutureFamily<LearningCategoryDetail, QString> learningCategoryProvider(
    [](Ref ref, QString slug) { return ref.read(learningRepositoryProvider).category(slug); });

const FutureFamily<InstructorDetail, qint64> instructorProvider(
    [](Ref ref, qint64 id) { return ref.read(learningRepositoryProvider).instructor(id); });

const FutureProvider<LearningProgressDashboard> learningProgressProvider(
    [](Ref ref) { return ref.read(learningRepositoryProvider).progressDashboard(); });

const FutureFamily<LessonDetail, QString> lessonDetailProvider(
    [](Ref ref, QString slug) { return ref.read(learningRepositoryProvider).lesson(slug); });

const FutureFamily<std::vector<RoomCard>, QString> roomsProvider(
    [](Ref ref, QString tab) { return ref.read(learningRepositoryProvider).rooms(tab); });

const FutureFamily<RoomDetail, QString> roomDetailProvider(
    [](Ref ref, QString slug) { return ref.read(learningRepositoryProvider).room(slug); });

const FutureFamily<CourseDetail, QString> courseDetailProvider(
    [](Ref ref, QString slug) { return ref.read(learningRepositoryProvider).course(slug); });

const FutureFamily<std::vector<CourseCard>, CoursesKey> coursesProvider(
    [](Ref ref, CoursesKey key) {
        // A new filter needs a field in CoursesKey as well as an argument here. Without the field,
        // two different filters would compare equal and count as the same key.
        return ref.read(learningRepositoryProvider).courses(key.search, key.mine);
    });

const FutureFamily<std::vector<LessonCard>, LessonsKey> lessonsProvider(
    [](Ref ref, LessonsKey key) {
        // No status and an empty status are different keys, which matches lessons(): the first
        // sends no "status", the second sends an empty one.
        return ref.read(learningRepositoryProvider).lessons(key.search, key.status);
    });

const FutureFamily<std::vector<InstructorCard>, QString> instructorsProvider(
    [](Ref ref, QString search) {
        return ref.read(learningRepositoryProvider).instructors(search);
    });

const FutureFamily<LearningCalendar, QString> learningCalendarProvider(
    [](Ref ref, QString month) { return ref.read(learningRepositoryProvider).calendar(month); });

QCoro::Task<LearningHome> LearningRepository::home()
{
    // Parsed from the reply itself, as are the progress dashboard and the calendar; the other
    // reads here unwrap their result with dataRecord or dataListOf.
    co_return LearningHome::fromJson(co_await m_api.get(QStringLiteral("/learning")));
}

QCoro::Task<std::vector<LearningCategoryCard>> LearningRepository::categories()
{
    co_return json::dataListOf<LearningCategoryCard>(
        co_await m_api.get(QStringLiteral("/learning/categories")));
}

// The slug is taken by value because the coroutine may still be suspended after its caller has
// returned. The frame then owns a copy, where a reference could dangle.
QCoro::Task<LearningCategoryDetail> LearningRepository::category(QString slug)
{
    const QString path = learning_api::slugPath(u"categories", slug);
    co_return json::dataRecord<LearningCategoryDetail>(co_await m_api.get(path));
}

QCoro::Task<InstructorDetail> LearningRepository::instructor(qint64 id)
{
    // A number cannot change the shape of the path, so it needs no escaping.
    const QString path = QStringLiteral("/learning/instructors/") + QString::number(id);
    co_return json::dataRecord<InstructorDetail>(co_await m_api.get(path));
}

QCoro::Task<LearningProgressDashboard> LearningRepository::progressDashboard()
{
    co_return LearningProgressDashboard::fromJson(
        co_await m_api.get(QStringLiteral("/learning/progress")));
}

QCoro::Task<LessonDetail> LearningRepository::lesson(QString slug)
{
    const QString path = learning_api::slugPath(u"videos", slug);
    co_return json::dataRecord<LessonDetail>(co_await m_api.get(path));
}

QCoro::Task<> LearningRepository::deleteComment(QString lessonSlug, qint64 commentId)
{
    // The explicit QString turns the concatenation into a real string that a QStringView can refer
    // to, even where `+` yields a string builder. The temporary lives until the end of this
    // statement, and slugPath has copied it by then.
    const QString path = learning_api::slugPath(QStringLiteral("videos"), lessonSlug,
        QString(QStringLiteral("/comments/") + QString::number(commentId)));
    co_await m_api.del(path);
}

QCoro::Task<LessonComment> LearningRepository::comment(
    QString lessonSlug, QString body, std::optional<qint64> parentId)
{
    const QString path = learning_api::slugPath(u"videos", lessonSlug, u"/comments");
    Json request = { { "body", body.toStdString() } };
    // A top-level comment carries no "parent_id" at all, rather than a null one.
    if (parentId) {
        request["parent_id"] = *parentId;
    }
    co_return json::dataRecord<LessonComment>(co_await m_api.post(path, std::move(request)));
}

QCoro::Task<> LearningRepository::setCompleted(QString lessonSlug, bool completed)
{
    const QString path = learning_api::slugPath(u"videos", lessonSlug, u"/complete");
    Json body = { { "completed", completed } };
    co_await m_api.post(path, std::move(body));
}

QCoro::Task<> LearningRepository::reportProgress(
    QString lessonSlug, qint64 duration, QString event, qint64 position, qint64 watched)
{
    const QString path = learning_api::slugPath(u"videos", lessonSlug, u"/progress");
    // With duration 0, position 30 and watched 900 the beacon holds "position" 30, "watched" 600
    // and the event, but no "duration". The position is sent unchecked, and a negative `watched`
    // becomes 0.
    Json beacon = { { "position", position } };
    if (duration >= 1) {
        beacon["duration"] = duration;
    }
    beacon["event"] = event.toStdString();
    beacon["watched"] = std::clamp<qint64>(watched, 0, 600);
    co_await m_api.post(path, std::move(beacon));
}

QCoro::Task<std::vector<RoomCard>> LearningRepository::rooms(QString tab)
{
    // Unlike the search text, the tab is sent even when it is empty.
    const ApiClient::Query query { { QStringLiteral("tab"), tab } };
    co_return json::dataListOf<RoomCard>(
        co_await m_api.get(QStringLiteral("/learning/rooms"), query));
}

QCoro::Task<RoomDetail> LearningRepository::room(QString slug)
{
    const QString path = learning_api::slugPath(u"rooms", slug);
    co_return json::dataRecord<RoomDetail>(co_await m_api.get(path));
}

QCoro::Task<QString> LearningRepository::enroll(QString slug)
{
    const QString path = learning_api::slugPath(u"courses", slug, u"/enroll");
    // Posts without a body, since the slug in the path already names the course.
    const JsonDocument reply = co_await m_api.post(path);
    const std::optional<QString> message = json::optionalText(json::object(reply), "message");
    // The server's words whenever it sends some, an empty text too.
    co_return message.value_or(QStringLiteral("You are enrolled."));
}

QCoro::Task<CourseDetail> LearningRepository::course(QString slug)
{
    const QString path = learning_api::slugPath(u"courses", slug);
    co_return json::dataRecord<CourseDetail>(co_await m_api.get(path));
}

QCoro::Task<std::vector<CourseCard>> LearningRepository::courses(QString search, bool mine)
{
    // Both filters are optional: "algebra" with `mine` set sends "q" = "algebra" and "mine" = 1,
    // while an empty search without it sends an empty query. A false `mine` is left out, not sent
    // as 0.
    ApiClient::Query query;
    learning_api::addSearch(query, search);
    if (mine) {
        query.append({ QStringLiteral("mine"), qint64(1) });
    }
    co_return json::dataListOf<CourseCard>(
        co_await m_api.get(QStringLiteral("/learning/courses"), query));
}

QCoro::Task<std::vector<LessonCard>> LearningRepository::lessons(
    QString search, std::optional<QString> status)
{
    ApiClient::Query query;
    learning_api::addSearch(query, search);
    // Tests whether a status was given, not whether it has text, so an empty one is still sent.
    if (status) {
        query.append({ QStringLiteral("status"), *status });
    }
    co_return json::dataListOf<LessonCard>(
        co_await m_api.get(QStringLiteral("/learning/videos"), query));
}

QCoro::Task<std::vector<InstructorCard>> LearningRepository::instructors(QString search)
{
    ApiClient::Query query;
    learning_api::addSearch(query, search);
    co_return json::dataListOf<InstructorCard>(
        co_await m_api.get(QStringLiteral("/learning/instructors"), query));
}

QCoro::Task<LearningCalendar> LearningRepository::calendar(QString month)
{
    // The month is passed on without a check of its format, so a malformed one is left for the
    // server to judge.
    const ApiClient::Query query { { QStringLiteral("month"), month } };
    co_return LearningCalendar::fromJson(
        co_await m_api.get(QStringLiteral("/learning/calendar"), query));
}
