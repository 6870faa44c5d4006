/*
 * Lets an admin work through submitted research: list the queue, open an entry, decide on it or
 * delete it, and maintain the categories. Reads become model objects, while changes return a text
 * to show, taken from the reply through messageOr(). A decision is sent as the last word of the
 * path, which reviewDecisionWord() supplies. The providers at the end load the queue from one
 * stored key, and details by id. Changes do not refresh them, so the caller has to.
 */
#include "data/admin/admin_research_repository.h"

#include "core/api_client.h"
#include "core/json.h"
#include "data/server_message.h"

#include <nlohmann/json.hpp>

namespace admin_research_api {

// Ids are numbers, so a path never carries anything a reply or a user typed.
QString researchPath(qint64 id)
{
    return QStringLiteral("/admin/research/") + QString::number(id);
}

QString categoryPath(qint64 id)
{
    return QStringLiteral("/admin/research-categories/") + QString::number(id);
}

} // namespace admin_research_api

// These words are part of the server's paths, so they must match its routes exactly:
// requestChanges is "request-changes", with a hyphen.
QString reviewDecisionWord(ReviewDecision decision)
{
    switch (decision) {
    case ReviewDecision::approve:
        return QStringLiteral("approve");
    case ReviewDecision::reject:
        return QStringLiteral("reject");
    case ReviewDecision::requestChanges:
        return QStringLiteral("request-changes");
    case ReviewDecision::unpublish:
        return QStringLiteral("unpublish");
    }
    // Reached only by a value outside the cases above; the switch has no default, so compilers can
    // warn when a new decision lacks a word.
    return {};
}

// The status is sent even when empty. The search goes out as "q", not as "search" like in the
// order and user lists.
QCoro::Task<ReviewQueue> AdminResearchRepository::queue(QString status, QString search)
{
    ApiClient::Query query;
    query.append({ QStringLiteral("status"), status });
    if (!search.isEmpty()) {
        query.append({ QStringLiteral("q"), search });
    }
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/research"), std::move(query));
    co_return ReviewQueue::fromReply(reply);
}

QCoro::Task<ReviewResearchDetail> AdminResearchRepository::detail(qint64 id)
{
    co_return json::dataRecord<ReviewResearchDetail>(
        co_await m_api.get(admin_research_api::researchPath(id)));
}

// An absent or empty comment leaves the key out, so the body is {}. Asking for changes on entry 12
// posts to "/admin/research/12/request-changes".
QCoro::Task<QString> AdminResearchRepository::decide(
    qint64 id, ReviewDecision decision, std::optional<QString> comment)
{
    Json body = Json::object();
    if (comment && !comment->isEmpty()) {
        body["comment"] = comment->toStdString();
    }
    const QString path = admin_research_api::researchPath(id) + u'/' + reviewDecisionWord(decision);
    const JsonDocument reply = co_await m_api.post(path, std::move(body));
    // The only call here that brings its own fallback text; the others use the default of
    // messageOr().
    co_return messageOr(reply, QStringLiteral("Saved."));
}

QCoro::Task<QString> AdminResearchRepository::remove(qint64 id, QString reason)
{
    // The reason is always in the body, even when empty, unlike the comment of decide().
    Json body = { { "reason", reason.toStdString() } };
    const JsonDocument reply
        = co_await m_api.del(admin_research_api::researchPath(id), std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<std::vector<admin_research::ResearchCategoryRow>> AdminResearchRepository::categories()
{
    co_return json::dataListOf<admin_research::ResearchCategoryRow>(
        co_await m_api.get(QStringLiteral("/admin/research-categories")));
}

// The id picks the request: with 4 it is a PUT to "/admin/research-categories/4", without one a
// POST that creates a category. The two optional fields differ when absent: the description is
// sent as null, while the position is left out altogether.
QCoro::Task<QString> AdminResearchRepository::saveCategory(std::optional<qint64> id, QString name,
    std::optional<QString> description, std::optional<qint64> position)
{
    Json body = { { "name", name.toStdString() },
        { "description", description ? Json(description->toStdString()) : Json(nullptr) } };
    if (position) {
        body["position"] = *position;
    }
    if (id) {
        const JsonDocument reply
            = co_await m_api.put(admin_research_api::categoryPath(*id), std::move(body));
        co_return messageOr(reply);
    }
    const JsonDocument reply
        = co_await m_api.post(QStringLiteral("/admin/research-categories"), std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<QString> AdminResearchRepository::deleteCategory(qint64 id)
{
    const JsonDocument reply = co_await m_api.del(admin_research_api::categoryPath(id));
    co_return messageOr(reply);
}

const ServiceProvider<AdminResearchRepository> adminResearchRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<AdminResearchRepository>(c.read(apiClientProvider));
    });

// Status and search share one cell, so changing both in one set starts one load; the order list,
// with its separate cells, has to wait a turn to get the same effect.
const SessionStateProvider<ResearchQueueKey> adminResearchQueryProvider { ResearchQueueKey() };

const FutureProvider<ReviewQueue> adminResearchQueueProvider([](Ref ref) {
    const ResearchQueueKey key = ref.watch(adminResearchQueryProvider);
    return ref.read(adminResearchRepositoryProvider).queue(key.status, key.search);
});

const FutureFamily<ReviewResearchDetail, qint64> adminResearchDetailProvider(
    [](Ref ref, qint64 id) { return ref.read(adminResearchRepositoryProvider).detail(id); });

// Saving or deleting a category leaves this list as it was until it is loaded again.
const FutureProvider<std::vector<admin_research::ResearchCategoryRow>>
    adminResearchCategoriesProvider(
        [](Ref ref) { return ref.read(adminResearchRepositoryProvider).categories(); });
