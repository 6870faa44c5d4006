/*
 * Reads and changes the finance section's expenses and capital entries, and fetches its status,
 * overview and targets. A draft becomes JSON in one of two builders, shared by the add and update
 * calls so that both send the same fields. Expenses have a second way out: with a receipt the same
 * body is turned into a multipart form. Writes drop the reply and report failure only by
 * exception, so a caller that needs fresh data reads again through the providers at the end.
 */
#include "data/admin/finance/admin_finance_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_finance_api {

const QString kRoot = QStringLiteral("/admin/finance");

QString entryPath(QStringView kind, qint64 id)
{
    // `kind` comes without slashes: u"expenses" with id 12 gives "/admin/finance/expenses/12".
    return kRoot + u'/' + kind.toString() + u'/' + QString::number(id);
}

Json financeReasonBody(const QString &reason)
{
    // Gives {"reason": "..."}, and keeps the key even for an empty reason.
    return Json { { "reason", reason.toStdString() } };
}

} // namespace admin_finance_api

using namespace admin_finance_api;

Json finance_data::expenseBody(const FinanceExpenseDraft &draft)
{
    Json body = Json::object();
    body["label"] = draft.label.toStdString();
    body["amount"] = draft.amount;
    // The category is the one field that can be missing. Description and date are sent even when
    // empty, so an update with an empty description sends "" and does not leave the key out.
    if (draft.category) {
        body["category"] = draft.category->toStdString();
    }
    body["description"] = draft.description.toStdString();
    body["spent_at"] = draft.spentAt.toStdString();
    return body;
}

Json finance_data::capitalBody(const FinanceCapitalDraft &draft)
{
    Json body = Json::object();
    body["label"] = draft.label.toStdString();
    body["amount"] = draft.amount;
    body["source"] = draft.source.toStdString();
    body["is_loan"] = draft.isLoan;
    body["notes"] = draft.notes.toStdString();
    return body;
}

QCoro::Task<FinanceStatus> AdminFinanceRepository::status()
{
    const JsonDocument reply = co_await m_api.get(kRoot + QStringLiteral("/status"));
    co_return json::dataRecord<FinanceStatus>(reply);
}

QCoro::Task<> AdminFinanceRepository::unlock(QString pin)
{
    // The pin travels in the body, which keeps it out of the path and the query.
    Json body = { { "pin", pin.toStdString() } };
    // Nothing is remembered here after an unlock, and financeStatusProvider is not refreshed; the
    // caller does that to see the new state.
    co_await m_api.post(kRoot + QStringLiteral("/unlock"), std::move(body));
}

QCoro::Task<FinanceOverview> AdminFinanceRepository::overview()
{
    const JsonDocument reply = co_await m_api.get(kRoot + QStringLiteral("/overview"));
    // Parsed from the whole reply, unlike the record and list reads around it.
    co_return FinanceOverview::fromReply(reply);
}

QCoro::Task<std::vector<FinanceExpenseRow>> AdminFinanceRepository::expenses()
{
    const JsonDocument reply = co_await m_api.get(kRoot + QStringLiteral("/expenses"));
    co_return json::dataListOf<FinanceExpenseRow>(reply);
}

QCoro::Task<std::vector<FinanceCapitalRow>> AdminFinanceRepository::capital()
{
    const JsonDocument reply = co_await m_api.get(kRoot + QStringLiteral("/capital"));
    co_return json::dataListOf<FinanceCapitalRow>(reply);
}

QCoro::Task<FinanceExpenseDetail> AdminFinanceRepository::expenseDetail(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(entryPath(u"expenses", id));
    co_return json::dataRecord<FinanceExpenseDetail>(reply);
}

QCoro::Task<FinanceCapitalDetail> AdminFinanceRepository::capitalDetail(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(entryPath(u"capital", id));
    co_return json::dataRecord<FinanceCapitalDetail>(reply);
}

QCoro::Task<FinanceTargets> AdminFinanceRepository::targets()
{
    const JsonDocument reply = co_await m_api.get(kRoot + QStringLiteral("/targets"));
    co_return json::dataRecord<FinanceTargets>(reply);
}

QCoro::Task<> AdminFinanceRepository::addExpense(
    FinanceExpenseDraft draft, std::optional<QString> receiptPath)
{
    // Used by both branches below, so it is a local that neither of them moves from.
    const QString path = kRoot + QStringLiteral("/expenses");
    Json body = finance_data::expenseBody(draft);
    // Presence decides, not content. Without a receipt the body goes out as JSON and the method
    // ends here; falling through would send the expense a second time.
    if (!receiptPath) {
        co_await m_api.post(path, std::move(body));
        co_return;
    }
    MultipartForm form;
    // Walks the finished body so that the form cannot drift from the JSON fields: a key left out
    // there, such as an absent category, is absent here too. A multipart field holds text only, so
    // each value is turned into text first. A draft without a category gives label, amount,
    // description and spent_at, followed by the receipt file.
    for (auto it = body.begin(); it != body.end(); ++it) {
        form.addField(QString::fromStdString(it.key()), json::textForm(it.value()));
    }
    form.addFile(QStringLiteral("receipt"), *receiptPath);
    co_await m_api.post(path, std::move(form));
}

QCoro::Task<> AdminFinanceRepository::updateExpense(qint64 id, FinanceExpenseDraft draft)
{
    Json body = finance_data::expenseBody(draft);
    // Always JSON: a receipt can be sent only when the expense is added.
    co_await m_api.put(entryPath(u"expenses", id), std::move(body));
}

QCoro::Task<> AdminFinanceRepository::addCapital(FinanceCapitalDraft draft)
{
    Json body = finance_data::capitalBody(draft);
    co_await m_api.post(kRoot + QStringLiteral("/capital"), std::move(body));
}

QCoro::Task<> AdminFinanceRepository::updateCapital(qint64 id, FinanceCapitalDraft draft)
{
    Json body = finance_data::capitalBody(draft);
    co_await m_api.put(entryPath(u"capital", id), std::move(body));
}

QCoro::Task<> AdminFinanceRepository::deleteExpense(qint64 id, QString reason)
{
    Json body = financeReasonBody(reason);
    // This DELETE has a body, since the reason has to go along with the id in the path.
    co_await m_api.del(entryPath(u"expenses", id), std::move(body));
}

QCoro::Task<> AdminFinanceRepository::deleteCapital(qint64 id, QString reason)
{
    Json body = financeReasonBody(reason);
    co_await m_api.del(entryPath(u"capital", id), std::move(body));
}

const ServiceProvider<AdminFinanceRepository> adminFinanceRepositoryProvider(
    [](ProviderContainer &c) {
        // The client is held by reference and has to outlive the repository.
        return std::make_unique<AdminFinanceRepository>(c.read(apiClientProvider));
    });

// The providers below call one read each and pass its task on, so a failed read reaches whoever
// watches the provider.
const FutureProvider<FinanceStatus> financeStatusProvider(
    [](Ref ref) { return ref.read(adminFinanceRepositoryProvider).status(); });
const FutureProvider<FinanceOverview> financeOverviewProvider(
    [](Ref ref) { return ref.read(adminFinanceRepositoryProvider).overview(); });
const FutureProvider<std::vector<FinanceExpenseRow>> financeExpensesProvider(
    [](Ref ref) { return ref.read(adminFinanceRepositoryProvider).expenses(); });
const FutureProvider<std::vector<FinanceCapitalRow>> financeCapitalProvider(
    [](Ref ref) { return ref.read(adminFinanceRepositoryProvider).capital(); });
const FutureProvider<FinanceTargets> financeTargetsProvider(
    [](Ref ref) { return ref.read(adminFinanceRepositoryProvider).targets(); });
// Keyed by id, so each expense has its own result. After a change to one, both this entry and the
// expense list hold the old values until they are invalidated.
const FutureFamily<FinanceExpenseDetail, qint64> financeExpenseDetailProvider(
    [](Ref ref, qint64 id) { return ref.read(adminFinanceRepositoryProvider).expenseDetail(id); });
// The same holds for capital entries and their list.
const FutureFamily<FinanceCapitalDetail, qint64> financeCapitalDetailProvider(
    [](Ref ref, qint64 id) { return ref.read(adminFinanceRepositoryProvider).capitalDetail(id); });
