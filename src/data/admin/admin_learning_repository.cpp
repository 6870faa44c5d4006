/*
 * Carries out the course administration: categories, courses, enrolments, the trash and the
 * guest-link switch. Helpers build the paths and request bodies, and each repository method makes
 * one request with them. Reads turn the reply into model records, while writes return the server's
 * message or the shared fallback text. The providers at the end create the repository from the API
 * client and expose its reads, some keyed by a search text, a course id or a trash type.
 */
#include "data/admin/admin_learning_repository.h"

#include "core/api_client.h"
#include "core/json.h"
#include "data/server_message.h"

#include <nlohmann/json.hpp>

namespace admin_learning_api {

// Also a complete address of its own: overview() requests it with nothing appended.
const QString kBase = QStringLiteral("/admin/learning");
/// What a write says when the server says nothing.
const QString kSaved = QStringLiteral("Saved.");

QString under(const QString &rest)
{
    return kBase + rest;
}

QString coursePath(qint64 id)
{
    return under(QStringLiteral("/courses/")) + QString::number(id);
}

// The type is text and passes through pathSegment, so that it stays a single segment; the id is a
// number and is appended as it is. This happens while the path is built, before restore() or
// purge() sends a request.
QString trashItemPath(const QString &type, qint64 id)
{
    return under(QStringLiteral("/trash/")) + ApiClient::pathSegment(type) + u'/'
        + QString::number(id);
}

// Returns an object that callers may extend before sending, as deleteCourse() does.
Json learningReasonBody(const QString &reason)
{
    Json body = Json::object();
    body["reason"] = reason.toStdString();
    return body;
}

// Level and instructor appear only when set; every other field is sent each time, even if empty or
// at its default. An untouched draft therefore sends category 0, empty texts, access "open",
// status "draft" and notify false.
Json courseBody(const CourseDraft &draft)
{
    Json body = Json::object();
    body["learning_category_id"] = draft.categoryId;
    body["title"] = draft.title.toStdString();
    body["summary"] = draft.summary.toStdString();
    body["description"] = draft.description.toStdString();
    if (draft.level) {
        body["level"] = draft.level->toStdString();
    }
    if (draft.instructorId) {
        body["instructor_id"] = *draft.instructorId;
    }
    body["access"] = draft.access.toStdString();
    body["status"] = draft.status.toStdString();
    body["notify"] = draft.notify;
    return body;
}

} // namespace admin_learning_api

using namespace admin_learning_api;

QCoro::Task<LearningAdminOverview> AdminLearningRepository::overview()
{
    const JsonDocument reply = co_await m_api.get(kBase);
    co_return json::dataRecord<LearningAdminOverview>(reply);
}

QCoro::Task<QString> AdminLearningRepository::setGuestLinks(bool enabled)
{
    Json body = Json::object();
    body["enabled"] = enabled;
    const JsonDocument reply
        = co_await m_api.post(under(QStringLiteral("/guest-links")), std::move(body));
    co_return messageOr(reply, kSaved);
}

QCoro::Task<std::vector<AdminLearningCategory>> AdminLearningRepository::categories()
{
    const JsonDocument reply = co_await m_api.get(under(QStringLiteral("/categories")));
    co_return json::dataListOf<AdminLearningCategory>(reply);
}

QCoro::Task<QString> AdminLearningRepository::saveCategory(std::optional<qint64> id, QString name,
    std::optional<QString> description, std::optional<qint64> position)
{
    Json body = Json::object();
    body["name"] = name.toStdString();
    // An absent description is sent as null, but an absent position is left out of the body, so
    // the server can tell the two cases apart. A position of 0 counts as present and is sent.
    body["description"] = description ? Json(description->toStdString()) : Json(nullptr);
    if (position) {
        body["position"] = *position;
    }
    const QString list = under(QStringLiteral("/categories"));
    // Presence of the id alone decides: id 3 is put to "/admin/learning/categories/3", and no id
    // posts to the list.
    if (id) {
        const JsonDocument reply
            = co_await m_api.put(list + u'/' + QString::number(*id), std::move(body));
        co_return messageOr(reply, kSaved);
    }
    const JsonDocument reply = co_await m_api.post(list, std::move(body));
    co_return messageOr(reply, kSaved);
}

QCoro::Task<QString> AdminLearningRepository::deleteCategory(qint64 id, QString reason)
{
    Json body = learningReasonBody(reason);
    const JsonDocument reply = co_await m_api.del(
        under(QStringLiteral("/categories/")) + QString::number(id), std::move(body));
    co_return messageOr(reply, kSaved);
}

QCoro::Task<std::vector<AdminCourse>> AdminLearningRepository::courses(QString search)
{
    ApiClient::Query query;
    // An empty search asks for the list without a "q" parameter, not for courses matching an empty
    // text.
    if (!search.isEmpty()) {
        query.append({ QStringLiteral("q"), search });
    }
    const JsonDocument reply
        = co_await m_api.get(under(QStringLiteral("/courses")), std::move(query));
    co_return json::dataListOf<AdminCourse>(reply);
}

QCoro::Task<AdminCourseDetail> AdminLearningRepository::course(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(coursePath(id));
    co_return json::dataRecord<AdminCourseDetail>(reply);
}

QCoro::Task<QString> AdminLearningRepository::saveCourse(
    std::optional<qint64> id, CourseDraft draft)
{
    Json body = courseBody(draft);
    // Unlike saveCategory(), both cases use POST, so the path alone tells an edit from a new
    // course: id 12 goes to "/admin/learning/courses/12", no id to "/admin/learning/courses".
    const QString path = id ? coursePath(*id) : under(QStringLiteral("/courses"));
    const JsonDocument reply = co_await m_api.post(path, std::move(body));
    co_return messageOr(reply, kSaved);
}

QCoro::Task<QString> AdminLearningRepository::deleteCourse(qint64 id, QString reason)
{
    Json body = learningReasonBody(reason);
    // Stated outright on each delete, so the outcome does not hang on what the server assumes when
    // the key is absent.
    body["with_videos"] = false;
    const JsonDocument reply = co_await m_api.del(coursePath(id), std::move(body));
    co_return messageOr(reply, kSaved);
}

QCoro::Task<QString> AdminLearningRepository::enrol(qint64 courseId, std::vector<qint64> userIds)
{
    // Starting from an explicit array makes an empty selection go out as [] and not as null. The
    // ids keep their order, and duplicates are passed on.
    Json ids = Json::array();
    for (const qint64 id : userIds) {
        ids.push_back(id);
    }
    Json body = Json::object();
    body["user_ids"] = std::move(ids);
    const JsonDocument reply = co_await m_api.post(
        coursePath(courseId) + QStringLiteral("/enrolments"), std::move(body));
    co_return messageOr(reply, kSaved);
}

QCoro::Task<QString> AdminLearningRepository::unenrol(
    qint64 courseId, qint64 userId, QString reason)
{
    Json body = learningReasonBody(reason);
    // The user is part of the path and only the reason is in the body: course 5 and user 8 give
    // "/admin/learning/courses/5/enrolments/8".
    const JsonDocument reply = co_await m_api.del(
        coursePath(courseId) + QStringLiteral("/enrolments/") + QString::number(userId),
        std::move(body));
    co_return messageOr(reply, kSaved);
}

QCoro::Task<TrashPage> AdminLearningRepository::trash(TrashTypeKey type)
{
    ApiClient::Query query;
    if (type) {
        // Here the type is a query value, so it does not go through pathSegment as it does in
        // trashItemPath().
        query.append({ QStringLiteral("type"), *type });
    }
    const JsonDocument reply
        = co_await m_api.get(under(QStringLiteral("/trash")), std::move(query));
    co_return TrashPage::fromJson(reply);
}

QCoro::Task<QString> AdminLearningRepository::restore(QString type, qint64 id)
{
    // The suffix is what sets this path apart from the one purge() deletes; the request has no
    // body and, unlike a purge, takes no reason.
    const QString path = trashItemPath(type, id) + QStringLiteral("/restore");
    const JsonDocument reply = co_await m_api.post(path);
    co_return messageOr(reply, kSaved);
}

QCoro::Task<QString> AdminLearningRepository::purge(QString type, qint64 id, QString reason)
{
    // The bare item path with DELETE removes the entry, so dropping the suffix in restore() would
    // leave both methods on one address, told apart by the verb alone.
    const QString path = trashItemPath(type, id);
    Json body = learningReasonBody(reason);
    const JsonDocument reply = co_await m_api.del(path, std::move(body));
    co_return messageOr(reply, kSaved);
}

const ServiceProvider<AdminLearningRepository> adminLearningRepositoryProvider(
    [](ProviderContainer &c) {
        // The client is held by reference and must live at least as long as the repository.
        return std::make_unique<AdminLearningRepository>(c.read(apiClientProvider));
    });
const FutureProvider<LearningAdminOverview> adminLearningOverviewProvider(
    [](Ref ref) { return ref.read(adminLearningRepositoryProvider).overview(); });
const FutureProvider<std::vector<AdminLearningCategory>> adminLearningCategoriesProvider(
    [](Ref ref) { return ref.read(adminLearningRepositoryProvider).categories(); });
// The search text is both the key and the query, so the empty string is the key of the unfiltered
// list.
const FutureFamily<std::vector<AdminCourse>, QString> adminCoursesProvider(
    [](Ref ref, QString search) {
        return ref.read(adminLearningRepositoryProvider).courses(std::move(search));
    });
const FutureFamily<AdminCourseDetail, qint64> adminCourseProvider(
    [](Ref ref, qint64 id) { return ref.read(adminLearningRepositoryProvider).course(id); });
// No type and an empty type are different keys and also different requests: trash() leaves "type"
// out for the first and sends it empty for the second.
const FutureFamily<TrashPage, TrashTypeKey> adminLearningTrashProvider(
    [](Ref ref, TrashTypeKey type) {
        return ref.read(adminLearningRepositoryProvider).trash(std::move(type));
    });
