/*
 * Sends the vault's requests through the shared ApiClient and turns the replies into records, then
 * exposes the reads as providers. Query values and drafts go in, and typed results or nothing come
 * out. Two session cells hold the filters of the account and plans lists; their providers watch
 * these cells, so changing one leads to a new request. The writing methods only send their request
 * and touch no provider.
 */
#include "data/admin/admin_accounts_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_accounts_api {

// The rest is appended as it is and must bring its own slash: accountPath(7, u"/archive") gives
// "/admin/accounts/7/archive".
QString accountPath(qint64 id, QStringView rest = {})
{
    return QStringLiteral("/admin/accounts/") + QString::number(id) + rest.toString();
}

} // namespace admin_accounts_api

QCoro::Task<std::vector<VaultAccount>> AdminAccountsRepository::list(std::optional<QString> status)
{
    ApiClient::Query query;
    if (status) {
        query.append({ QStringLiteral("status"), *status });
    }
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/accounts"), std::move(query));
    co_return json::dataListOf<VaultAccount>(reply);
}

QCoro::Task<VaultAccount> AdminAccountsRepository::detail(qint64 id)
{
    co_return json::dataRecord<VaultAccount>(
        co_await m_api.get(admin_accounts_api::accountPath(id)));
}

// The draft is taken by value, so the coroutine owns it whatever the caller does with its own
// copy.
QCoro::Task<std::optional<qint64>> AdminAccountsRepository::create(VaultAccountDraft draft)
{
    Json body = draft.toJson();
    const JsonDocument reply
        = co_await m_api.post(QStringLiteral("/admin/accounts"), std::move(body));
    // The account exists once the server said yes; an id it leaves out is no failure.
    const std::optional<JsonView> data = reply.root().find("data");
    // Both type checks come before requiredId, so a reply without "data", or with an id sent as
    // text, gives nullopt.
    if (data && data->isObject()) {
        const std::optional<JsonView> id = data->find("id");
        if (id && id->isNumber()) {
            co_return json::requiredId(*data);
        }
    }
    co_return std::nullopt;
}

QCoro::Task<> AdminAccountsRepository::update(qint64 id, VaultAccountDraft draft)
{
    Json body = draft.toJson();
    co_await m_api.put(admin_accounts_api::accountPath(id), std::move(body));
}

QCoro::Task<> AdminAccountsRepository::archive(qint64 id)
{
    co_await m_api.post(admin_accounts_api::accountPath(id, u"/archive"));
}

// Missing, null or non-text credentials give nullopt, while an empty text comes back as a present,
// empty string; callers can tell the two apart.
QCoro::Task<std::optional<QString>> AdminAccountsRepository::reveal(qint64 id)
{
    const JsonDocument reply = co_await m_api.post(admin_accounts_api::accountPath(id, u"/reveal"));
    const std::optional<JsonView> data = reply.root().find("data");
    if (!data || !data->isObject()) {
        co_return std::nullopt;
    }
    const std::optional<JsonView> credentials = data->find("credentials");
    if (!credentials || !credentials->isText()) {
        co_return std::nullopt;
    }
    co_return QString::fromUtf8(credentials->text());
}

QCoro::Task<std::vector<VaultProduct>> AdminAccountsRepository::products()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/accounts/targets"));
    const JsonView data = json::dataObject(reply);
    // The list is read from the inner object, so its errors do not know they lie under "data"; the
    // catch adds that key.
    try {
        co_return json::listOf<VaultProduct>(data, "products");
    } catch (const JsonParseError &e) {
        throw e.inside("data");
    }
}

QCoro::Task<AiPlansPage> AdminAccountsRepository::plans(QString filter)
{
    ApiClient::Query query;
    // "all" is a word of the filter cell and is never sent: it requests the bare path, while
    // "expiring" adds filter=expiring.
    if (filter != QLatin1String("all")) {
        query.append({ QStringLiteral("filter"), filter });
    }
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/accounts/plans"), std::move(query));
    co_return AiPlansPage::fromJson(reply);
}

// The repository stores a reference to the client, not a copy, so the client must outlive it.
const ServiceProvider<AdminAccountsRepository> adminAccountsRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<AdminAccountsRepository>(c.read(apiClientProvider));
    });

const SessionStateProvider<std::optional<QString>> vaultStatusFilterProvider(std::nullopt);

// The status is watched but the repository only read: a new status loads the list again.
const FutureProvider<std::vector<VaultAccount>> vaultAccountsProvider([](Ref ref) {
    return ref.read(adminAccountsRepositoryProvider).list(ref.watch(vaultStatusFilterProvider));
});

const FutureFamily<VaultAccount, qint64> vaultAccountProvider(
    [](Ref ref, qint64 id) { return ref.read(adminAccountsRepositoryProvider).detail(id); });

const FutureProvider<std::vector<VaultProduct>> vaultProductsProvider(
    [](Ref ref) { return ref.read(adminAccountsRepositoryProvider).products(); });

const SessionStateProvider<QString> aiPlansFilterProvider(QStringLiteral("all"));

const FutureProvider<AiPlansPage> aiPlansProvider([](Ref ref) {
    return ref.read(adminAccountsRepositoryProvider).plans(ref.watch(aiPlansFilterProvider));
});
