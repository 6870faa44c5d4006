/*
 * Carries the team's tasks between the admin screens and the server: drafts become JSON bodies,
 * and replies become pages, single tasks and people. The list flows from three session cells
 * (view, status, search) through adminTasksProvider into tasks(), whose reply pageOf unpacks.
 * Creating and editing share draftBody, so both send the same keys. The writes return no task, and
 * nothing here refreshes the providers after one; that is left to the caller.
 */
#include "data/admin/admin_tasks_repository.h"

#include "core/api_client.h"
#include "data/admin/admin_repository.h"

#include <nlohmann/json.hpp>

namespace admin_tasks_api {

QString taskPath(qint64 id, QStringView rest = {})
{
    return QStringLiteral("/admin/tasks/") + QString::number(id) + rest.toString();
}

// A draft with only a title and a priority still sends "description", "due_at" and "assigned_to"
// as null. An edit must therefore start from the task's current values, or it overwrites them.
// Texts go out as given, without trimming.
Json draftBody(const AdminTaskDraft &draft)
{
    // Every key goes out, absent ones as null, so an edit can clear them on the server.
    auto orNull = [](const std::optional<QString> &value) {
        // Both branches are wrapped in Json because a conditional expression needs one common
        // type, which std::string and nullptr do not offer.
        return value ? Json(value->toStdString()) : Json(nullptr);
    };
    Json body = Json::object();
    body["title"] = draft.title.toStdString();
    body["description"] = orNull(draft.description);
    body["priority"] = draft.priority.toStdString();
    body["due_at"] = orNull(draft.dueAt);
    body["assigned_to"] = draft.assignedTo ? Json(*draft.assignedTo) : Json(nullptr);
    return body;
}

// Rows and paging are read first; counts and the "can_see_all" flag come from "meta" and keep
// their defaults when it is missing.
AdminTaskPage pageOf(JsonView reply, qint64 requested)
{
    AdminTaskPage page;
    page.data = admin_data::list<AdminTaskRow>(reply);
    admin_data::readPaging(reply, requested, page.currentPage, page.lastPage, page.total);
    const std::optional<JsonView> meta = json::optionalObject(json::object(reply), "meta");
    if (!meta) {
        return page;
    }
    try {
        if (const std::optional<JsonView> counts = json::optionalObject(*meta, "counts")) {
            for (const auto &[key, value] : counts->members()) {
                try {
                    page.counts.emplace(
                        QString::fromUtf8(key), json::optionalInteger(*counts, key));
                } catch (const JsonParseError &e) {
                    // Names are added from the inside out: a bad count gets "counts" here and
                    // "meta" in the outer catch, while a bad "can_see_all" gets only "meta".
                    throw e.inside("counts");
                }
            }
        }
        page.canSeeAll = json::isTrue(*meta, "can_see_all");
    } catch (const JsonParseError &e) {
        throw e.inside("meta");
    }
    return page;
}

/// The integer "id" of the reply's "data" object, when it has one.
std::optional<qint64> createdId(JsonView reply)
{
    // Answers nothing where other readers throw: by now the server has accepted the task, and an
    // exception would look like a failed creation and invite a second one. {"data": {"id": 12}}
    // gives 12; an id sent as the text "12" gives nothing.
    const std::optional<JsonView> data = reply.find("data");
    if (!data || !data->isObject()) {
        return std::nullopt;
    }
    const std::optional<JsonView> id = data->find("id");
    if (!id || !id->isNumber()) {
        return std::nullopt;
    }
    return json::requiredId(*data);
}

} // namespace admin_tasks_api

// The argument order (search, status, view) differs from the order sent, and all three are
// QString, so the compiler will not catch a swap.
QCoro::Task<AdminTaskPage> AdminTasksRepository::tasks(
    QString q, QString status, QString view, qint64 page)
{
    ApiClient::Query query;
    query.append({ QStringLiteral("view"), view });
    query.append({ QStringLiteral("status"), status });
    if (!q.isEmpty()) {
        query.append({ QStringLiteral("q"), q });
    }
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/tasks"), std::move(query));
    co_return admin_tasks_api::pageOf(reply, page);
}

QCoro::Task<AdminTaskRow> AdminTasksRepository::task(qint64 id)
{
    // The awaited reply is a temporary that lives until the end of the full expression, long
    // enough for the record to be read from it.
    co_return json::dataRecord<AdminTaskRow>(co_await m_api.get(admin_tasks_api::taskPath(id)));
}

QCoro::Task<std::optional<qint64>> AdminTasksRepository::create(AdminTaskDraft draft)
{
    Json body = admin_tasks_api::draftBody(draft);
    const JsonDocument reply = co_await m_api.post(QStringLiteral("/admin/tasks"), std::move(body));
    co_return admin_tasks_api::createdId(reply);
}

QCoro::Task<> AdminTasksRepository::update(qint64 id, AdminTaskDraft draft)
{
    Json body = admin_tasks_api::draftBody(draft);
    co_await m_api.put(admin_tasks_api::taskPath(id), std::move(body));
}

QCoro::Task<> AdminTasksRepository::setStatus(qint64 id, QString status)
{
    // The outer braces make this an object; a single pair of braces would give an array of two
    // texts.
    Json body = { { "status", status.toStdString() } };
    co_await m_api.post(admin_tasks_api::taskPath(id, u"/status"), std::move(body));
}

QCoro::Task<> AdminTasksRepository::comment(qint64 id, QString body)
{
    Json sent = { { "body", body.toStdString() } };
    co_await m_api.post(admin_tasks_api::taskPath(id, u"/comments"), std::move(sent));
}

QCoro::Task<> AdminTasksRepository::remove(qint64 id)
{
    co_await m_api.del(admin_tasks_api::taskPath(id));
}

QCoro::Task<std::vector<AdminTaskPerson>> AdminTasksRepository::people()
{
    co_return admin_data::list<AdminTaskPerson>(
        co_await m_api.get(QStringLiteral("/admin/tasks/people")));
}

// An empty cell does not mean "no filter": tasks() sends a status each time, and showing every
// status takes the explicit word "any".
QString adminTaskStatusWord(const std::optional<QString> &status)
{
    return status.value_or(QStringLiteral("open"));
}

const ServiceProvider<AdminTasksRepository> adminTasksRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<AdminTasksRepository>(c.read(apiClientProvider));
});

const SessionStateProvider<QString> adminTaskViewProvider(QStringLiteral("mine"));
const SessionStateProvider<std::optional<QString>> adminTaskStatusProvider(QStringLiteral("open"));
// Braces, since `(QString())` would turn this line into a function declaration.
const SessionStateProvider<QString> adminTaskSearchProvider { QString() };

// Watching all three cells makes a change in one of them load the list again, from page 1.
const FutureProvider<AdminTaskPage> adminTasksProvider([](Ref ref) {
    return ref.read(adminTasksRepositoryProvider)
        .tasks(ref.watch(adminTaskSearchProvider),
            adminTaskStatusWord(ref.watch(adminTaskStatusProvider)),
            ref.watch(adminTaskViewProvider), 1);
});

const FutureFamily<AdminTaskRow, qint64> adminTaskProvider(
    [](Ref ref, qint64 id) { return ref.read(adminTasksRepositoryProvider).task(id); });

const FutureProvider<std::vector<AdminTaskPerson>> adminTaskPeopleProvider(
    [](Ref ref) { return ref.read(adminTasksRepositoryProvider).people(); });
