/*
 * Reads the staff contracts for a filter and posts new ones. A draft is turned into its JSON body
 * by body(), then save() sends it and returns the notice; salary() is the separate step that turns
 * typed text into the number a draft needs.
 */
#include "data/finance_contracts_api.h"

#include "core/api_client.h"
#include "core/json.h"
#include "data/server_message.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace finance_contracts_api {

const QString kContracts = QStringLiteral("/admin/finance/contracts");

std::string dayText(const QDate &day)
{
    // An invalid QDate gives an empty text here, so a draft needs a real start date before it is
    // sent.
    return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

} // namespace finance_contracts_api

using namespace finance_contracts_api;

Json finance_contracts::body(const ContractDraft &draft)
{
    Json body = Json::object();
    body["finance_staff_id"] = draft.staffId;
    body["start_date"] = dayText(draft.startDate);
    if (draft.endDate) {
        body["end_date"] = dayText(*draft.endDate);
    }
    body["basic_salary"] = draft.basicSalary;
    // Contract type and notes are trimmed, but the status goes out exactly as given.
    body["contract_type"] = draft.contractType.trimmed().toStdString();
    body["status"] = draft.status.toStdString();
    body["notes"] = draft.notes.trimmed().toStdString();
    return body;
}

std::optional<double> finance_contracts::salary(const QString &typed)
{
    QString text = typed;
    // Commas go wherever they stand, as thousands separators: "1,250.50" gives 1250.5, and "1,5"
    // gives 15.
    text.remove(u',');
    text = text.trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QCoro::Task<ContractsPage> FinanceContractsRepository::contracts(QString filter)
{
    ApiClient::Query query { { QStringLiteral("filter"), filter } };
    const Json reply = co_await m_api.get(kContracts, std::move(query));
    co_return ContractsPage::fromReply(reply);
}

QCoro::Task<QString> FinanceContractsRepository::save(ContractDraft draft)
{
    Json body = finance_contracts::body(draft);
    const Json reply = co_await m_api.post(kContracts, std::move(body));
    co_return ServerMessage::fromJson(reply).text.value_or(QStringLiteral("Saved."));
}

const ServiceProvider<FinanceContractsRepository> financeContractsRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<FinanceContractsRepository>(c.read(apiClientProvider));
    });

// The filter is both the key of the entry and the request's argument.
const FutureFamily<ContractsPage, QString> financeContractsProvider([](Ref ref, QString filter) {
    return ref.read(financeContractsRepositoryProvider).contracts(std::move(filter));
});
