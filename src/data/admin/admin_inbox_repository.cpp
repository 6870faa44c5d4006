/*
 * Serves the admin chat endpoints: a filtered and paged list of conversations with its status
 * counts, the messages of one conversation, replies, and the auto-reply settings. Each method
 * builds its query or body, awaits the API client and turns the reply into model records; replies
 * of the wrong shape surface as JsonParseError. Three session-state providers hold the list's
 * filters, and the list provider reads them to ask for the first page.
 */
#include "core/api_client.h"
#include "data/admin/admin_repository.h"

#include <nlohmann/json.hpp>

namespace admin_inbox_api {

// Reading a conversation (GET) and replying to it (POST) share this path; id 7 gives
// "/admin/chat/7".
QString chatPath(qint64 id)
{
    return QStringLiteral("/admin/chat/") + QString::number(id);
}

// The counts of the status tabs, as "meta" → "counts" lists them; a null count is 0.
std::vector<std::pair<QString, qint64>> countsOf(JsonView reply)
{
    std::vector<std::pair<QString, qint64>> counts;
    const std::optional<JsonView> meta = json::optionalObject(json::object(reply), "meta");
    const std::optional<JsonView> byStatus
        = meta ? json::optionalObject(*meta, "counts") : std::nullopt;
    // Without the counts object the result is an empty list, not an error.
    if (!byStatus) {
        return counts;
    }
    for (const auto &[key, value] : byStatus->members()) {
        try {
            counts.emplace_back(QString::fromUtf8(key), admin_data::integer(*byStatus, key));
        } catch (const JsonParseError &e) {
            // The wrapping goes from the inner object outwards, "counts" before "meta", so the
            // calls must keep this order to match the nesting in the reply.
            throw e.inside("counts").inside("meta");
        }
    }
    return counts;
}

} // namespace admin_inbox_api

QCoro::Task<AdminInbox> AdminRepository::conversations(
    QString status, std::optional<QString> period, QString search, qint64 page)
{
    // The status is always sent, "all" included, while an absent period and an empty search are
    // left out.
    ApiClient::Query query { { QStringLiteral("status"), status } };
    if (period) {
        query.append({ QStringLiteral("period"), *period });
    }
    if (!search.isEmpty()) {
        query.append({ QStringLiteral("search"), search });
    }
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/chat"), std::move(query));
    AdminInbox inbox;
    // The cast assigns only the list part of the inbox; the counts come from the same reply in a
    // second step.
    static_cast<AdminList<AdminConversation> &>(inbox)
        = admin_data::page<AdminConversation>(reply, page);
    inbox.counts = admin_inbox_api::countsOf(reply);
    co_return inbox;
}

QCoro::Task<std::vector<ChatMessage>> AdminRepository::conversation(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(admin_inbox_api::chatPath(id));
    // A bare object, whose "messages" must be there (an empty list is an empty conversation).
    const JsonView obj = json::object(reply);
    if (!json::isPresent(obj, "messages")) {
        throw JsonParseError("messages", "missing");
    }
    co_return json::listOf<ChatMessage>(obj, "messages");
}

QCoro::Task<ChatMessage> AdminRepository::replyToConversation(qint64 id, QString text)
{
    // The nested braces make an object with one member, not an array.
    Json body = { { "body", text.toStdString() } };
    co_return json::dataRecord<ChatMessage>(
        co_await m_api.post(admin_inbox_api::chatPath(id), std::move(body)));
}

QCoro::Task<AutoReplySettings> AdminRepository::autoReply()
{
    co_return AutoReplySettings::fromJson(
        co_await m_api.get(QStringLiteral("/admin/chat/auto-reply")));
}

QCoro::Task<> AdminRepository::saveAutoReply(bool enabled, QString message, qint64 minutes)
{
    Json body
        = { { "enabled", enabled }, { "minutes", minutes }, { "message", message.toStdString() } };
    co_await m_api.put(QStringLiteral("/admin/chat/auto-reply"), std::move(body));
}

const SessionStateProvider<std::optional<QString>> adminChatStatusProvider(QStringLiteral("all"));
const SessionStateProvider<std::optional<QString>> adminChatPeriodProvider(std::nullopt);
const SessionStateProvider<QString> adminChatSearchProvider { QString() };

const FutureProvider<AdminInbox> adminConversationsProvider([](Ref ref) {
    // A null status falls back to "all", which is also the starting value.
    return ref.read(adminRepositoryProvider)
        .conversations(ref.watch(adminChatStatusProvider).value_or(QStringLiteral("all")),
            ref.watch(adminChatPeriodProvider), ref.watch(adminChatSearchProvider), 1);
});
