#pragma once

// The finance section's endpoints under "/admin/finance": the lock status and the unlock, the
// overview, expenses and capital with their details, and the expense categories; with the
// providers their screens watch.

#include "core/providers/provider_container.h"
#include "models/admin/finance/finance.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

class ApiClient;

/// What an expense's form sends, in this order. The category only when one is chosen.
struct FinanceExpenseDraft
{
    QString label;
    double amount = 0;
    std::optional<QString> category;
    QString description;
    /// "yyyy-MM-dd", or a stored text the client could not read, sent back as it came.
    QString spentAt;
};

/// What a capital entry's form sends, in this order.
struct FinanceCapitalDraft
{
    QString label;
    double amount = 0;
    QString source;
    bool isLoan = false;
    QString notes;
};

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged:
/// an ApiException, or a JsonParseError for a reply of the wrong shape.
class AdminFinanceRepository
{
public:
    explicit AdminFinanceRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<FinanceStatus> status();
    /// {"pin": pin} with the PIN as a JSON text, so a leading 0 stays. The reply is not read.
    QCoro::Task<> unlock(QString pin);
    QCoro::Task<FinanceOverview> overview();
    QCoro::Task<std::vector<FinanceExpenseRow>> expenses();
    QCoro::Task<std::vector<FinanceCapitalRow>> capital();
    QCoro::Task<FinanceExpenseDetail> expenseDetail(qint64 id);
    QCoro::Task<FinanceCapitalDetail> capitalDetail(qint64 id);
    QCoro::Task<FinanceTargets> targets();

    /// JSON; with a receipt (a local picture), a multipart form whose text parts hold each
    /// value's text form ("amount" "1500.0") and whose file part is "receipt".
    QCoro::Task<> addExpense(FinanceExpenseDraft draft, std::optional<QString> receiptPath);
    QCoro::Task<> updateExpense(qint64 id, FinanceExpenseDraft draft);
    QCoro::Task<> addCapital(FinanceCapitalDraft draft);
    QCoro::Task<> updateCapital(qint64 id, FinanceCapitalDraft draft);
    /// DELETE with the body {"reason": reason}.
    QCoro::Task<> deleteExpense(qint64 id, QString reason);
    QCoro::Task<> deleteCapital(qint64 id, QString reason);

private:
    ApiClient &m_api;
};

namespace finance_data {

/// The JSON body of an expense or a capital entry, keys in the form's order.
[[nodiscard]] Json expenseBody(const FinanceExpenseDraft &draft);
[[nodiscard]] Json capitalBody(const FinanceCapitalDraft &draft);

} // namespace finance_data

extern const ServiceProvider<AdminFinanceRepository> adminFinanceRepositoryProvider;

extern const FutureProvider<FinanceStatus> financeStatusProvider;
extern const FutureProvider<FinanceOverview> financeOverviewProvider;
extern const FutureProvider<std::vector<FinanceExpenseRow>> financeExpensesProvider;
extern const FutureProvider<std::vector<FinanceCapitalRow>> financeCapitalProvider;
extern const FutureProvider<FinanceTargets> financeTargetsProvider;
/// Keyed by the entry's id: what an edit form waits for before it can save.
extern const FutureFamily<FinanceExpenseDetail, qint64> financeExpenseDetailProvider;
extern const FutureFamily<FinanceCapitalDetail, qint64> financeCapitalDetailProvider;
