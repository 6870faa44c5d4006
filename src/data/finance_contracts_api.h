#pragma once

// The staff contracts under "/admin/finance/contracts": one read per filter and one write,
// with the provider family the contracts tab watches.

#include "core/providers/provider_container.h"
#include "models/staff_contract.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <optional>

class ApiClient;

/// What a new contract sends, in this order.
struct ContractDraft
{
    qint64 staffId = 0;
    QDate startDate;
    /// Open-ended without one.
    std::optional<QDate> endDate;
    double basicSalary = 0;
    QString contractType;
    QString status;
    QString notes;
};

/// One endpoint per method; failures reach the caller unchanged.
class FinanceContractsRepository
{
public:
    explicit FinanceContractsRepository(ApiClient &api)
        : m_api(api)
    { }

    /// `filter` is "all", "active", "expiring" or "expired".
    QCoro::Task<ContractsPage> contracts(QString filter);
    /// The reply's "message", else "Saved."; any 2xx reply counts as saved, whatever its body.
    QCoro::Task<QString> save(ContractDraft draft);

private:
    ApiClient &m_api;
};

namespace finance_contracts {

/// The body of a new contract: dates as "yyyy-MM-dd", no "end_date" when open-ended.
[[nodiscard]] Json body(const ContractDraft &draft);
/// A typed salary as a number: commas dropped, blanks trimmed; nothing when that is no
/// decimal number (an empty text included).
[[nodiscard]] std::optional<double> salary(const QString &typed);

} // namespace finance_contracts

extern const ServiceProvider<FinanceContractsRepository> financeContractsRepositoryProvider;
/// Keyed by the filter; a saved contract invalidates the whole family.
extern const FutureFamily<ContractsPage, QString> financeContractsProvider;
