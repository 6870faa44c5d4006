/*
 * Turns each call into one request through the shared ApiClient and reads the reply into a model
 * or a message. Reads pass an optional query, then hand either the reply's "data" object or the
 * whole reply to a model's fromJson. Writes build their JSON body with the helpers here and give
 * back the server's text through messageOr. The providers at the end build the repository from the
 * container's client and start its reads, with the family key as the argument.
 */
#include "data/admin/finance/finance_extras_repository.h"

#include "core/api_client.h"
#include "core/json.h"
#include "data/server_message.h"

#include <nlohmann/json.hpp>

namespace finance_extras_api {

const QString kMoney = QStringLiteral("/admin/finance/money");
const QString kTransfers = QStringLiteral("/admin/finance/money/transfers");
const QString kStart = QStringLiteral("/admin/finance/start");

// Shared by the read, the update and the delete of one transfer: id 7 gives
// "/admin/finance/money/transfers/7".
QString transferPath(qint64 id)
{
    return kTransfers + u'/' + QString::number(id);
}

// Trims before testing, so "   " becomes null while " A12 " is sent as "A12".
Json nullWhenBlank(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json(nullptr) : Json(trimmed.toStdString());
}

} // namespace finance_extras_api

using namespace finance_extras_api;

Json finance_extras::transferBody(const TransferDraft &draft)
{
    Json body = Json::object();
    body["from_account_id"] = draft.fromAccountId;
    body["to_account_id"] = draft.toAccountId;
    body["amount"] = draft.amount;
    // An invalid QDate turns into an empty text here, not null, so the draft needs its date set
    // before it is sent.
    body["transferred_at"] = draft.transferredAt.toString(Qt::ISODate).toStdString();
    body["reference"] = nullWhenBlank(draft.reference);
    body["notes"] = nullWhenBlank(draft.notes);
    return body;
}

Json finance_extras::startBody(QDate day, const StartBalances &balances)
{
    // Starting from an explicit object keeps an empty list as {}; a default Json would go out as
    // null.
    Json counted = Json::object();
    for (const auto &[id, amount] : balances) {
        // JSON keys are text, so the id is converted: {3, 250.0} and {4, none} give {"3": 250.0,
        // "4": null}. An id listed twice keeps its last amount. A count of 0 is still a number,
        // distinct from null.
        counted[std::to_string(id)] = amount ? Json(*amount) : Json(nullptr);
    }
    // Each inner brace is a pair that starts with a string, which is what makes nlohmann build an
    // object here and not an array.
    return Json { { "start_date", day.toString(Qt::ISODate).toStdString() },
        { "balances", std::move(counted) } };
}

QCoro::Task<MoneyOverview> FinanceExtrasRepository::money()
{
    const JsonDocument reply = co_await m_api.get(kMoney);
    co_return MoneyOverview::fromJson(json::requiredObject(json::object(reply), "data"));
}

QCoro::Task<AccountStatement> FinanceExtrasRepository::account(qint64 id)
{
    // Accounts sit directly under the money path, beside "transfers": id 7 reads
    // "/admin/finance/money/7".
    const JsonDocument reply = co_await m_api.get(kMoney + u'/' + QString::number(id));
    co_return AccountStatement::fromJson(json::requiredObject(json::object(reply), "data"));
}

QCoro::Task<FinanceLineDetail> FinanceExtrasRepository::line(QString key)
{
    ApiClient::Query query { { QStringLiteral("line"), key } };
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/finance/line"), std::move(query));
    // The model takes the whole reply here, unlike the account and transfer reads, which first
    // step into a required "data" object.
    co_return FinanceLineDetail::fromJson(reply);
}

QCoro::Task<FinanceAudit> FinanceExtrasRepository::audit(std::optional<QString> kind)
{
    ApiClient::Query query;
    if (kind) {
        query.append({ QStringLiteral("kind"), *kind });
    }
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/finance/audit"), std::move(query));
    co_return FinanceAudit::fromJson(reply);
}

QCoro::Task<TransferDetail> FinanceExtrasRepository::transfer(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(transferPath(id));
    co_return TransferDetail::fromJson(json::requiredObject(json::object(reply), "data"));
}

// The draft comes by value, as in the other writes: a coroutine's frame keeps its own copy,
// whereas a reference could dangle once the caller moves on during the await.
QCoro::Task<QString> FinanceExtrasRepository::newTransfer(TransferDraft draft)
{
    Json body = finance_extras::transferBody(draft);
    const JsonDocument reply = co_await m_api.post(kTransfers, std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<QString> FinanceExtrasRepository::updateTransfer(qint64 id, TransferDraft draft)
{
    Json body = finance_extras::transferBody(draft);
    const JsonDocument reply = co_await m_api.put(transferPath(id), std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<QString> FinanceExtrasRepository::deleteTransfer(qint64 id, QString reason)
{
    Json body = Json { { "reason", reason.toStdString() } };
    const JsonDocument reply = co_await m_api.del(transferPath(id), std::move(body));
    co_return messageOr(reply);
}

QCoro::Task<FinanceStart> FinanceExtrasRepository::start(std::optional<QDate> day)
{
    ApiClient::Query query;
    if (day) {
        query.append({ QStringLiteral("date"), day->toString(Qt::ISODate) });
    }
    const JsonDocument reply = co_await m_api.get(kStart, std::move(query));
    co_return FinanceStart::fromJson(reply);
}

QCoro::Task<QString> FinanceExtrasRepository::saveStart(QDate day, StartBalances balances)
{
    Json body = finance_extras::startBody(day, balances);
    const JsonDocument reply = co_await m_api.put(kStart, std::move(body));
    co_return messageOr(reply);
}

// Sends DELETE without a body to the same path that start reads and saveStart writes.
QCoro::Task<QString> FinanceExtrasRepository::clearStart()
{
    const JsonDocument reply = co_await m_api.del(kStart);
    co_return messageOr(reply);
}

QCoro::Task<UnorganisedPage> FinanceExtrasRepository::unorganised(QString tab, qint64 page)
{
    ApiClient::Query query { { QStringLiteral("tab"), tab }, { QStringLiteral("page"), page } };
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/finance/unorganised"), std::move(query));
    // The model is told whether this is the summary tab, by an exact comparison, and which page
    // was asked for. tab was copied into the query, not moved, because it is needed again after
    // the await.
    UnorganisedPage read = UnorganisedPage::fromJson(reply, tab == QStringLiteral("summary"), page);
    // Only the first page may come without its rows.
    if (page > 1 && !read.hasRows) {
        // Uses the parser's own error type, so callers meet a missing later page as they meet any
        // badly shaped reply. Page 2 without rows ends here; page 1 without rows is returned with
        // hasRows false.
        throw JsonParseError("data", "missing");
    }
    co_return read;
}

// The repository holds a reference to the client, so the client must outlive it. apiClientProvider
// is named only inside the lambda, not while the globals are being set up.
const ServiceProvider<FinanceExtrasRepository> financeExtrasRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<FinanceExtrasRepository>(c.read(apiClientProvider));
    });

const FutureProvider<MoneyOverview> financeMoneyProvider(
    [](Ref ref) { return ref.read(financeExtrasRepositoryProvider).money(); });
// The family's key is a plain text and cannot be absent, so empty stands for no filter. It becomes
// an empty optional here; passed on as it is, it would be sent as an empty "kind".
const FutureFamily<FinanceAudit, QString> financeAuditProvider([](Ref ref, QString kind) {
    std::optional<QString> asked;
    if (!kind.isEmpty()) {
        asked.emplace(std::move(kind));
    }
    return ref.read(financeExtrasRepositoryProvider).audit(std::move(asked));
});
const FutureFamily<AccountStatement, qint64> financeAccountProvider(
    [](Ref ref, qint64 id) { return ref.read(financeExtrasRepositoryProvider).account(id); });
const FutureFamily<FinanceLineDetail, QString> financeLineProvider([](Ref ref, QString key) {
    return ref.read(financeExtrasRepositoryProvider).line(std::move(key));
});
// The page is fixed at 1, so the check for a later page without rows does not apply; further pages
// are asked of the repository directly.
const FutureFamily<UnorganisedPage, QString> financeUnorganisedProvider([](Ref ref, QString tab) {
    return ref.read(financeExtrasRepositoryProvider).unorganised(std::move(tab), 1);
});
const FutureFamily<TransferDetail, qint64> financeTransferProvider(
    [](Ref ref, qint64 id) { return ref.read(financeExtrasRepositoryProvider).transfer(id); });
