/*
 * Carries payroll, statutory returns, loans, staff and contracts between the console and the
 * server's finance endpoints. For most writes a draft is first turned into JSON by a body builder,
 * a free function that needs no client, then sent, and the reply is reduced to a message. Reads
 * parse the reply into a record, and each has a provider at hand that calls it. The builders
 * differ in what they do with empty text: some leave the key out, others send "", and the server
 * sees that difference.
 */
#include "data/admin/finance/admin_finance_hr_repository.h"

#include "core/api_client.h"
#include "core/format.h"
#include "core/json.h"
#include "data/server_message.h"

#include <nlohmann/json.hpp>

namespace finance_hr_api {

const QString kFinance = QStringLiteral("/admin/finance");

QString path(const QString &rest)
{
    // `rest` brings its own leading slash.
    return kFinance + rest;
}

QString returnPath(qint64 id, const char *what)
{
    // `what` is the last step of the path: id 5 with "paid" gives "/admin/finance/returns/5/paid".
    return path(
        QStringLiteral("/returns/") + QString::number(id) + u'/' + QString::fromLatin1(what));
}

QString loanPath(qint64 id)
{
    return path(QStringLiteral("/loans/") + QString::number(id));
}

/// `text` under `key`, unless it is blank.
void putText(Json &body, const char *key, const QString &text)
{
    // Only a text of no length counts as blank here; a single space is still sent.
    if (!text.isEmpty()) {
        body[key] = text.toStdString();
    }
}

} // namespace finance_hr_api

using finance_hr_api::loanPath;

Json finance_hr_bodies::payroll(const PayrollDraft &draft)
{
    Json body = Json::object();
    // The month is set directly and not through putText, so the key is there even when the text is
    // empty.
    body["period_month"] = draft.periodMonth.toStdString();
    for (const auto &[key, typed] : draft.amounts) {
        // The temporary UTF-8 bytes live until the call returns, and the key is copied into the
        // body by then. If a key came twice, the last text that is not empty would win.
        finance_hr_api::putText(body, key.toUtf8().constData(), typed);
    }
    finance_hr_api::putText(body, "notes", draft.notes);
    return body;
}

Json finance_hr_bodies::rates(const RatesDraft &draft)
{
    Json body = Json::object();
    for (const auto &[key, typed] : draft.rates) {
        // Set directly so that a cleared rate still goes out, as "". With putText the key would be
        // missing and the server could not tell it had been cleared.
        body[key.toStdString()] = typed.toStdString();
    }
    return body;
}

Json finance_hr_bodies::repayment(const RepaymentDraft &draft)
{
    Json body = Json::object();
    // Amount and date are in the body even when empty; only the two optional texts below go
    // through putText.
    body["amount"] = draft.amount.toStdString();
    body["paid_at"] = draft.paidAt.toStdString();
    finance_hr_api::putText(body, "method", draft.method);
    finance_hr_api::putText(body, "reference", draft.reference);
    return body;
}

Json finance_hr_bodies::staff(const StaffDraft &draft)
{
    using finance_hr_api::putText;
    Json body = Json::object();
    putText(body, "first_name", draft.firstName);
    putText(body, "last_name", draft.lastName);
    putText(body, "phone", draft.phone);
    putText(body, "email", draft.email);
    putText(body, "basic_salary", draft.basicSalary);
    putText(body, "status", draft.status);
    // Pairs each key with a pointer to the draft's optional, so that one loop handles all three
    // without copying. The pointers stay good because the draft outlives this call.
    const std::pair<const char *, const std::optional<qint64> *> ids[] = {
        { "finance_position_id", &draft.positionId },
        { "finance_department_id", &draft.departmentId },
        { "finance_employment_type_id", &draft.employmentTypeId },
    };
    for (const auto &[key, id] : ids) {
        // The first star reaches the optional and tests whether it holds an id, the second reads
        // it. With position 4 and no department or employment type, only "finance_position_id": 4
        // is added; an id of 0 would be sent too, as presence is what counts.
        if (*id) {
            body[key] = **id;
        }
    }
    // Without a bank neither key is sent. A typed name left over from an earlier choice stays
    // behind unless the bank is "other"; with "other" and no typed name, only "bank_name" goes
    // out.
    if (draft.bank) {
        putText(body, "bank_name", *draft.bank);
        if (*draft.bank == QLatin1String(StaffDraft::kOtherBank)) {
            putText(body, "bank_name_other", draft.bankNameOther);
        }
    }
    putText(body, "bank_account_number", draft.bankAccountNumber);
    putText(body, "mobile_money", draft.mobileMoney);
    return body;
}

QCoro::Task<PayrollData> FinanceHrRepository::payroll()
{
    const JsonDocument reply = co_await m_api.get(finance_hr_api::path(QStringLiteral("/payroll")));
    co_return json::dataRecord<PayrollData>(reply);
}

QCoro::Task<QString> FinanceHrRepository::preparePayroll(PayrollDraft draft)
{
    // The body is complete before the first wait, and the draft is the coroutine's own copy, so
    // the form may change while the request runs.
    Json body = finance_hr_bodies::payroll(draft);
    const JsonDocument reply
        = co_await m_api.post(finance_hr_api::path(QStringLiteral("/payroll")), std::move(body));
    co_return messageOr(reply, QStringLiteral("Payroll draft prepared."));
}

QCoro::Task<QString> FinanceHrRepository::saveRates(RatesDraft draft)
{
    Json body = finance_hr_bodies::rates(draft);
    const JsonDocument reply = co_await m_api.put(
        finance_hr_api::path(QStringLiteral("/payroll/rates")), std::move(body));
    co_return messageOr(reply, QStringLiteral("Rates saved."));
}

QCoro::Task<ReturnsData> FinanceHrRepository::returns()
{
    const JsonDocument reply = co_await m_api.get(finance_hr_api::path(QStringLiteral("/returns")));
    co_return json::dataRecord<ReturnsData>(reply);
}

QCoro::Task<QString> FinanceHrRepository::markReturnPaid(
    qint64 id, QString paidAt, std::optional<QString> reference)
{
    Json body = Json::object();
    body["paid_at"] = paidAt.toStdString();
    // Unlike putText, this tests presence only: a reference that is given but empty goes out as
    // "".
    if (reference) {
        body["reference"] = reference->toStdString();
    }
    const JsonDocument reply
        = co_await m_api.post(finance_hr_api::returnPath(id, "paid"), std::move(body));
    co_return messageOr(reply, QStringLiteral("Marked as paid."));
}

QCoro::Task<QString> FinanceHrRepository::markReturnPending(qint64 id)
{
    const JsonDocument reply = co_await m_api.post(finance_hr_api::returnPath(id, "pending"));
    co_return messageOr(reply, QStringLiteral("Moved back to pending."));
}

QCoro::Task<LoansData> FinanceHrRepository::loans()
{
    const JsonDocument reply = co_await m_api.get(finance_hr_api::path(QStringLiteral("/loans")));
    co_return json::dataRecord<LoansData>(reply);
}

QCoro::Task<LoanRow> FinanceHrRepository::loan(qint64 id)
{
    // The single loan has the record type LoanRow.
    const JsonDocument reply = co_await m_api.get(loanPath(id));
    co_return json::dataRecord<LoanRow>(reply);
}

QCoro::Task<QString> FinanceHrRepository::repay(qint64 loanId, RepaymentDraft draft)
{
    Json body = finance_hr_bodies::repayment(draft);
    const JsonDocument reply
        = co_await m_api.post(loanPath(loanId) + QStringLiteral("/repayments"), std::move(body));
    co_return messageOr(reply, QStringLiteral("Repayment recorded."));
}

QCoro::Task<QString> FinanceHrRepository::removeRepayment(
    qint64 loanId, qint64 repaymentId, QString reason)
{
    // The reason goes in the body and is sent even when empty, while both ids are in the path:
    // loan 3 and repayment 8 give "/admin/finance/loans/3/repayments/8".
    Json body = Json::object();
    body["reason"] = reason.toStdString();
    const JsonDocument reply = co_await m_api.del(
        loanPath(loanId) + QStringLiteral("/repayments/") + QString::number(repaymentId),
        std::move(body));
    co_return messageOr(reply, QStringLiteral("Repayment removed."));
}

QCoro::Task<StaffDirectory> FinanceHrRepository::staff(QString search)
{
    ApiClient::Query query;
    if (!search.isEmpty()) {
        query.append({ QStringLiteral("q"), search });
    }
    const JsonDocument reply
        = co_await m_api.get(finance_hr_api::path(QStringLiteral("/staff")), std::move(query));
    co_return json::dataRecord<StaffDirectory>(reply);
}

QCoro::Task<QString> FinanceHrRepository::addStaff(StaffDraft draft)
{
    Json body = finance_hr_bodies::staff(draft);
    const JsonDocument reply
        = co_await m_api.post(finance_hr_api::path(QStringLiteral("/staff")), std::move(body));
    co_return messageOr(reply, QStringLiteral("Staff member added."));
}

const ServiceProvider<FinanceHrRepository> financeHrRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<FinanceHrRepository>(c.read(apiClientProvider));
});

// These providers only call the reads; no write in the repository invalidates them, so the caller
// of a write does that.
const FutureProvider<PayrollData> financePayrollProvider(
    [](Ref ref) { return ref.read(financeHrRepositoryProvider).payroll(); });
const FutureProvider<ReturnsData> financeReturnsProvider(
    [](Ref ref) { return ref.read(financeHrRepositoryProvider).returns(); });
const FutureProvider<LoansData> financeLoansProvider(
    [](Ref ref) { return ref.read(financeHrRepositoryProvider).loans(); });
const FutureFamily<LoanRow, qint64> financeLoanProvider(
    [](Ref ref, qint64 id) { return ref.read(financeHrRepositoryProvider).loan(id); });
// Each search text is a key of its own, with its own request and result.
const FutureFamily<StaffDirectory, QString> financeStaffProvider(
    [](Ref ref, QString search) { return ref.read(financeHrRepositoryProvider).staff(search); });

namespace finance_contracts_api {

const QString kContracts = QStringLiteral("/admin/finance/contracts");

std::string dayText(const QDate &day)
{
    // 5 March 2024 gives "2024-03-05". An invalid date, which a default QDate is, gives an empty
    // text.
    return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

} // namespace finance_contracts_api

using namespace finance_contracts_api;

Json finance_contracts::body(const ContractDraft &draft)
{
    Json body = Json::object();
    body["finance_staff_id"] = draft.staffId;
    body["start_date"] = dayText(draft.startDate);
    // An open-ended contract has no "end_date" key at all, rather than a null or an empty one.
    if (draft.endDate) {
        body["end_date"] = dayText(*draft.endDate);
    }
    // A number here, while the staff form sends its "basic_salary" as typed text; salary below
    // does the conversion before a draft is filled.
    body["basic_salary"] = draft.basicSalary;
    body["contract_type"] = draft.contractType.trimmed().toStdString();
    body["status"] = draft.status.toStdString();
    // Trimmed and then sent even when nothing is left, so notes of spaces only arrive as "".
    body["notes"] = draft.notes.trimmed().toStdString();
    return body;
}

std::optional<double> finance_contracts::salary(const QString &typed)
{
    // An empty result means there is no number to put in the draft, so the caller has to handle it
    // before saving.
    return format::typedNumber(typed);
}

QCoro::Task<ContractsPage> FinanceHrRepository::contracts(QString filter)
{
    ApiClient::Query query { { QStringLiteral("filter"), filter } };
    const JsonDocument reply = co_await m_api.get(kContracts, std::move(query));
    // The page is parsed from the whole reply and not through dataRecord as the other reads here
    // are.
    co_return ContractsPage::fromReply(reply);
}

QCoro::Task<QString> FinanceHrRepository::saveContract(ContractDraft draft)
{
    Json body = finance_contracts::body(draft);
    // A POST to the collection with no id, so each call asks for a new contract and none changes
    // an existing one.
    const JsonDocument reply = co_await m_api.post(kContracts, std::move(body));
    co_return messageOr(reply, QStringLiteral("Saved."));
}

const FutureFamily<ContractsPage, QString> financeContractsProvider([](Ref ref, QString filter) {
    // The filter is this lambda's own copy, so it can be moved on into the coroutine.
    return ref.read(financeHrRepositoryProvider).contracts(std::move(filter));
});
