/*
 * Tries one reply as finance records, money and audit records, the overview and the unorganised
 * page. Readers that take a bare value also get the reply's "data" when it has one.
 */
#include "models/admin/finance/finance.h"
#include "../reply_readers.h"
#include "data/admin/finance/finance_extras_repository.h"
#include "data/server_message.h"
#include "models/admin/finance/finance_money.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<FinanceStatus, FinanceRow, FinanceExpenseRow, FinanceCapitalRow,
        FinanceExpenseDetail, FinanceCapitalDetail, FinanceTargets>(reply);
    fuzz::readRecords<MoneyRecord, MoneyAccount, MoneyOverview, StatementLine, AccountStatement,
        FinanceLineDetail, TransferDetail, AuditCheck, AuditActivity, FinanceAudit, StartAccount,
        FinanceStart>(reply);
    fuzz::attempt([&] { (void)FinanceOverview::fromReply(reply); });
    fuzz::attempt([&] { (void)messageOr(reply); });
    fuzz::onReplyAndData(reply, [](JsonView value) {
        (void)FinanceRow::totalsFromJson(value);
        (void)UnorganisedPage::fromJson(value, true);
    });
    // Kept out of the attempt above, so a refusal with true does not stop the reading with false.
    fuzz::onReplyAndData(
        reply, [](JsonView value) { (void)UnorganisedPage::fromJson(value, false); });
}
