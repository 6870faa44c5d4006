/*
 * Turns each call on the learning administration into one HTTP request, and its reply into plain
 * JSON, a page of rows or a notice text. A read builds its query, awaits the reply, checks that it
 * is an object and builds Json values from it before the reply goes out of scope. A write awaits
 * its reply and reduces it to a text through messageOr(). The path helpers put the endpoints under
 * one root. The repository keeps nothing but its reference to the API client, so no call depends
 * on an earlier one.
 */
#include "data/admin_learning_extras_api.h"

#include "core/api_client.h"
#include "core/format.h"
#include "core/json.h"
#include "data/server_message.h"

#include <nlohmann/json.hpp>

namespace admin_learning_extras_api {

const QString kExtrasBase = QStringLiteral("/admin/learning");

QString extrasPath(const QString &rest)
{
    // Plain concatenation, so `rest` must bring its own leading slash: "/topics" gives
    // "/admin/learning/topics".
    return kExtrasBase + rest;
}

QString extrasItemPath(const QString &list, qint64 id)
{
    // "/topics" with id 7 gives "/admin/learning/topics/7". The slash before the id is added here,
    // so `list` must not end with one.
    return extrasPath(list) + u'/' + QString::number(id);
}

Json extrasReasonBody(const QString &reason)
{
    Json body = Json::object();
    // The key is set even for an empty reason. toStdString() yields UTF-8, the encoding
    // nlohmann::json expects in its strings.
    body["reason"] = reason.toStdString();
    return body;
}

/// The reply as an object; anything else fails.
JsonView objectReply(JsonView reply)
{
    // Throwing here makes a bare list such as [] fail as a wrong shape instead of passing for an
    // empty page.
    if (!reply.isObject()) {
        throw JsonParseError("$", "expected an object");
    }
    return reply;
}

void addPage(ApiClient::Query &query, qint64 page)
{
    query.append({ QStringLiteral("page"), page });
}

} // namespace admin_learning_extras_api

using namespace admin_learning_extras_api;

std::optional<qint64> extrasWholeNumber(JsonView object, std::string_view key)
{
    const std::optional<JsonView> found = object.find(key);
    // A text such as "12" ends here as nothing; it is not converted.
    if (!found || !found->isNumber()) {
        return std::nullopt;
    }
    // An unusable number becomes an absent one, so total(), page() and lastPage() fall back to
    // their defaults and the rows stay readable.
    try {
        return json::optionalInteger(object, key);
    } catch (const JsonParseError &) {
        return std::nullopt; // out of range
    }
}

LearningPage LearningPage::fromJson(JsonView reply)
{
    const JsonView object = objectReply(reply);
    LearningPage page;
    for (const JsonView row : json::objectList(object, "data")) {
        page.rows.push_back(json::tree(row));
    }
    const std::optional<JsonView> meta = json::optionalObject(object, "meta");
    // The fallback is {} and not a default Json, which would be null; `meta` is thus an object
    // whichever way the page was read.
    page.meta = meta ? json::tree(*meta) : Json::object();
    return page;
}

qint64 LearningPage::total() const
{
    // With "total" 42 and 15 rows this is 42. Without it the result is 15, which counts this page
    // only and not the whole list.
    return extrasWholeNumber(meta, "total").value_or(qint64(rows.size()));
}

qint64 LearningPage::page() const
{
    return extrasWholeNumber(meta, "current_page").value_or(1);
}

qint64 LearningPage::lastPage() const
{
    // Together with page(), an empty meta reads as page 1 of 1, so a list without paging data
    // looks complete.
    return extrasWholeNumber(meta, "last_page").value_or(1);
}

QCoro::Task<LearningPage> LearningExtrasRepository::topics(
    std::optional<qint64> course, qint64 page)
{
    ApiClient::Query query;
    // Tests for presence, not for zero: a course id of 0 would still be sent.
    if (course) {
        query.append({ QStringLiteral("course"), *course });
    }
    addPage(query, page);
    // The reply is held in a local because fromJson() works on a view of it.
    const JsonDocument reply = co_await m_api.get(extrasPath(QStringLiteral("/topics")), std::move(query));
    co_return LearningPage::fromJson(reply);
}

QCoro::Task<QString> LearningExtrasRepository::saveTopic(std::optional<qint64> id, Json body)
{
    const QString list = QStringLiteral("/topics");
    // The presence of an id decides, not its value: id 7 is put to "/topics/7", no id is posted to
    // "/topics". Each branch returns, so `body` is moved from just once.
    if (id) {
        const JsonDocument reply = co_await m_api.put(extrasItemPath(list, *id), std::move(body));
        co_return messageOr(reply);
    }
    const JsonDocument reply = co_await m_api.post(extrasPath(list), std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<QString> LearningExtrasRepository::deleteTopic(qint64 id, QString reason)
{
    // The reason travels as the JSON body of the DELETE request, not in its query.
    Json body = extrasReasonBody(reason);
    const JsonDocument reply
        = co_await m_api.del(extrasItemPath(QStringLiteral("/topics"), id), std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<Json> LearningExtrasRepository::live(bool check)
{
    ApiClient::Query query;
    // Without the check the key is left out altogether; no 0 is sent.
    if (check) {
        query.append({ QStringLiteral("check"), qint64(1) });
    }
    const JsonDocument reply = co_await m_api.get(extrasPath(QStringLiteral("/live")), std::move(query));
    co_return json::tree(objectReply(reply));
}

QCoro::Task<Json> LearningExtrasRepository::liveRoom(qint64 roomId)
{
    const JsonDocument reply = co_await m_api.get(extrasItemPath(QStringLiteral("/live"), roomId));
    co_return json::tree(objectReply(reply));
}

QCoro::Task<QString> LearningExtrasRepository::deleteLiveMessage(qint64 roomId, qint64 messageId)
{
    // Room 3 and message 15 give "/admin/learning/live/3/messages/15". This deletion takes no
    // reason and sends no body.
    const QString path = extrasItemPath(QStringLiteral("/live"), roomId)
        + QStringLiteral("/messages/") + QString::number(messageId);
    const JsonDocument reply = co_await m_api.del(path);
    co_return messageOr(reply);
}

QCoro::Task<LearningPage> LearningExtrasRepository::attendance(
    std::optional<qint64> room, std::optional<QDate> from, std::optional<QDate> to, qint64 page)
{
    ApiClient::Query query;
    // The three filters are independent. Giving just one of `from` and `to` leaves the range open
    // on the other side.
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
    co_return LearningPage::fromJson(reply);
}

QCoro::Task<LearningPage> LearningExtrasRepository::progress(QString tab, QString q, qint64 page)
{
    ApiClient::Query query;
    // The tab is sent even when empty, while an empty search text leaves "q" out.
    query.append({ QStringLiteral("tab"), tab });
    if (!q.isEmpty()) {
        query.append({ QStringLiteral("q"), q });
    }
    addPage(query, page);
    const JsonDocument reply
        = co_await m_api.get(extrasPath(QStringLiteral("/progress")), std::move(query));
    co_return LearningPage::fromJson(reply);
}

QCoro::Task<Json> LearningExtrasRepository::learner(qint64 userId)
{
    // A single learner is read below the progress list: user 8 is "/admin/learning/progress/8".
    const JsonDocument reply = co_await m_api.get(extrasItemPath(QStringLiteral("/progress"), userId));
    co_return json::tree(objectReply(reply));
}

QCoro::Task<LearningPage> LearningExtrasRepository::instructors(QString q, qint64 page)
{
    ApiClient::Query query;
    if (!q.isEmpty()) {
        query.append({ QStringLiteral("q"), q });
    }
    addPage(query, page);
    const JsonDocument reply
        = co_await m_api.get(extrasPath(QStringLiteral("/instructors")), std::move(query));
    co_return LearningPage::fromJson(reply);
}

QCoro::Task<QString> LearningExtrasRepository::grantInstructor(qint64 userId)
{
    Json body = Json::object();
    // The user goes in the body because the grant posts to the list path; revokeInstructor() puts
    // its id into the path instead.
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

QCoro::Task<std::vector<Json>> LearningExtrasRepository::candidates(QString q)
{
    ApiClient::Query query;
    // Unlike in instructors(), "q" is sent here even when it is empty.
    query.append({ QStringLiteral("q"), q });
    const JsonDocument reply = co_await m_api.get(
        extrasPath(QStringLiteral("/instructors/candidates")), std::move(query));
    const JsonView object = objectReply(reply);
    std::vector<Json> rows;
    // Only the "data" rows are taken, so a caller learns nothing about further pages.
    for (const JsonView row : json::objectList(object, "data")) {
        rows.push_back(json::tree(row));
    }
    co_return rows;
}

// The repository stores a reference to the client, so the client read from the container must
// outlive it.
const ServiceProvider<LearningExtrasRepository> learningExtrasRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<LearningExtrasRepository>(c.read(apiClientProvider));
    });
