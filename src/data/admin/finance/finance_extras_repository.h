#pragma once

// The money side of finance under "/admin/finance": accounts and statements, a line's
// records, transfers, the start date and the records from before it. Writes return the server's
// words ("Done." when it sends none).

#include "core/providers/provider_container.h"
#include "models/admin/finance/finance_money.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class ApiClient;

/// What a transfer's form sends.
struct TransferDraft
{
    qint64 fromAccountId = 0;
    qint64 toAccountId = 0;
    double amount = 0;
    QDate transferredAt;
    /// Blank text goes out as null.
    QString reference;
    QString notes;
};

/// What was counted in each account on the start day, by account id; nothing keeps what the
/// records say.
using StartBalances = std::vector<std::pair<qint64, std::optional<double>>>;

/// One endpoint per method; keeps nothing. Failures reach the caller unchanged.
class FinanceExtrasRepository
{
public:
    explicit FinanceExtrasRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<MoneyOverview> money();
    QCoro::Task<AccountStatement> account(qint64 id);
    /// The key travels only as the query's "line".
    QCoro::Task<FinanceLineDetail> line(QString key);
    /// "kind" only when one is given.
    QCoro::Task<FinanceAudit> audit(std::optional<QString> kind);
    QCoro::Task<TransferDetail> transfer(qint64 id);
    QCoro::Task<QString> newTransfer(TransferDraft draft);
    QCoro::Task<QString> updateTransfer(qint64 id, TransferDraft draft);
    /// DELETE with the body {"reason": reason}.
    QCoro::Task<QString> deleteTransfer(qint64 id, QString reason);
    /// The start date and each account's figures for `day` ("date" only when one is given).
    QCoro::Task<FinanceStart> start(std::optional<QDate> day);
    QCoro::Task<QString> saveStart(QDate day, StartBalances balances);
    QCoro::Task<QString> clearStart();
    /// Page `page` of the tab keyed `tab` ("summary", "sales"...); the page is always sent. A
    /// page after the first fails without its "data".
    QCoro::Task<UnorganisedPage> unorganised(QString tab, qint64 page);

private:
    ApiClient &m_api;
};

namespace finance_extras {

/// The six keys, always; blank reference or notes as null.
[[nodiscard]] Json transferBody(const TransferDraft &draft);
/// {"start_date": "yyyy-MM-dd", "balances": {"<id>": number or null, ...}}.
[[nodiscard]] Json startBody(QDate day, const StartBalances &balances);

} // namespace finance_extras

extern const ServiceProvider<FinanceExtrasRepository> financeExtrasRepositoryProvider;
/// The money accounts: what the money tab shows, kept while it is watched.
extern const FutureProvider<MoneyOverview> financeMoneyProvider;
/// The audit keyed by the kind of change it is narrowed to, empty for every kind.
extern const FutureFamily<FinanceAudit, QString> financeAuditProvider;
/// An account's page, keyed by the account's id: read afresh at each opening.
extern const FutureFamily<AccountStatement, qint64> financeAccountProvider;
/// A product or tool line's page, keyed by the line's key.
extern const FutureFamily<FinanceLineDetail, QString> financeLineProvider;
/// A recorded transfer, keyed by its id: what its form waits for.
extern const FutureFamily<TransferDetail, qint64> financeTransferProvider;
/// The first page of the unorganised tab keyed by its argument.
extern const FutureFamily<UnorganisedPage, QString> financeUnorganisedProvider;
