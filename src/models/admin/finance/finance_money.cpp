/*
 * Turns finance replies, already parsed into JSON, into typed records, and some of those records
 * into the text a card shows. Reply-level parsers read their own figures and pass arrays to
 * listOf(), which calls the element type's fromJson() for each entry. A JsonParseError from an
 * element is rethrown with its list key and index, so one bad row fails the whole reply instead of
 * vanishing from it. Balances and totals are taken as sent, not recomputed here. On the display
 * side record(), lineRecord() and accountRecord() reduce different shapes to MoneyRecord, whose
 * dayAndDetail() builds the second line through moneyDay().
 */
#include "models/admin/finance/finance_money.h"

#include "core/date_time.h"
#include "core/format.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace finance_money_records {

std::optional<QString> presentText(JsonView json, std::string_view key)
{
    return json::optionalText(json, key);
}

// T needs a static fromJson(JsonView) that reports bad input as JsonParseError; any other
// exception passes through without its place in the list.
template <typename T> std::vector<T> listOf(JsonView json, std::string_view key)
{
    std::vector<T> out;
    const std::vector<JsonView> items = json::objectList(json, key);
    // Counted by index because the error needs it: a bad amount in the third account is rethrown
    // with "accounts" and 2.
    for (std::size_t i = 0; i < items.size(); ++i) {
        try {
            out.push_back(T::fromJson(items[i]));
        } catch (const JsonParseError &e) {
            throw e.inside(key, i);
        }
    }
    return out;
}

} // namespace finance_money_records

using finance_money_records::listOf;
using finance_money_records::presentText;

MoneyRecord MoneyRecord::fromJson(JsonView json)
{
    (void)json::object(json);
    // A missing label becomes "—" so the card still has a heading, while a missing date stays
    // absent and gets its "—" only in moneyDay().
    return { .label = json::text(json, "label", QStringLiteral("—")),
        .date = presentText(json, "date"),
        .detail = json::text(json, "detail"),
        .amount = json::real(json, "amount") };
}

MoneyAccount MoneyAccount::fromJson(JsonView json)
{
    (void)json::object(json);
    // Fetched with find() because three cases matter: only a present, boolean false archives the
    // account. A missing key, null, 0 or "false" leaves it active and does not fail the load. The
    // order of the tests below counts too, as the value may be read as a boolean only once it is
    // known to be there and to be one.
    const std::optional<JsonView> active = json.find("is_active");
    return { .id = json::optionalInteger(json, "id"),
        .name = json::text(json, "name"),
        .archived = active && active->isBoolean() && !active->boolean(),
        .moneyIn = json::real(json, "money_in"),
        .moneyOut = json::real(json, "money_out"),
        .balance = json::real(json, "balance") };
}

QString MoneyAccount::shownName() const
{
    return archived ? name + QStringLiteral(" (archived)") : name;
}

MoneyOverview MoneyOverview::fromJson(JsonView json)
{
    (void)json::object(json);
    // The total is the reply's own figure, so it need not equal the sum of the accounts listed.
    return { .ready = json::isTrue(json, "ready"),
        .total = json::real(json, "total"),
        .accounts = listOf<MoneyAccount>(json, "accounts") };
}

std::vector<MoneyAccount> MoneyOverview::activeAccounts() const
{
    // Holds copies, so the result stays valid after the overview is gone and changes to it do not
    // reach accounts.
    std::vector<MoneyAccount> out;
    for (const MoneyAccount &account : accounts) {
        if (!account.archived) {
            out.push_back(account);
        }
    }
    return out;
}

StatementLine StatementLine::fromJson(JsonView json)
{
    (void)json::object(json);
    return { .id = json::optionalInteger(json, "id"),
        .kind = json::text(json, "kind"),
        .label = json::text(json, "label", QStringLiteral("—")),
        .date = presentText(json, "date"),
        .detail = json::text(json, "detail"),
        .ref = json::text(json, "ref"),
        .amount = json::real(json, "amount"),
        .balance = json::real(json, "balance") };
}

std::optional<qint64> StatementLine::transferId() const
{
    // Matches by prefix and case, so kinds such as "transfer_in" and "transfer_out" would both
    // count. For any other kind the id belongs to something else and must not open a transfer; a
    // transfer line without an id also gives nullopt.
    return kind.startsWith(QStringLiteral("transfer")) ? id : std::nullopt;
}

MoneyRecord StatementLine::record() const
{
    // Empty pieces are left out before joining, so no stray " · " appears. Detail "Rent" with ref
    // "A7" gives "Rent · Ref A7 · balance …"; with neither, the text is the balance alone.
    QStringList parts;
    if (!detail.isEmpty()) {
        parts << detail;
    }
    if (!ref.isEmpty()) {
        parts << QStringLiteral("Ref ") + ref;
    }
    parts << QStringLiteral("balance ") + format::tzsSignFirst(balance);
    // The record's amount is what the line moved; the balance after it survives only as text in
    // the detail.
    return {
        .label = label, .date = date, .detail = parts.join(QStringLiteral(" · ")), .amount = amount
    };
}

AccountStatement AccountStatement::fromJson(JsonView json)
{
    (void)json::object(json);
    return { .balance = json::real(json, "balance"),
        .startsOn = presentText(json, "starts_on"),
        .startsWith = json::real(json, "starts_with"),
        .statement = listOf<StatementLine>(json, "statement") };
}

FinanceLineDetail FinanceLineDetail::fromJson(JsonView json)
{
    (void)json::object(json);
    // Static so that the empty object outlives the view taken of it below.
    static const Json empty = Json::object();
    const std::optional<JsonView> rowPtr = json::optionalObject(json, "row");
    // Without a "row" the figures are read from the empty object: each plain number becomes 0 and
    // repaid stays absent, with no separate branch.
    const JsonView row = rowPtr ? *rowPtr : empty;
    const std::optional<JsonView> period = json::optionalObject(json, "period");
    // The keys "capital", "income", "expenses" and "repaid" are used at two levels: numbers inside
    // "row", lists of records at the top. Passing row where json belongs, or the reverse, would
    // read the wrong type.
    return { .periodLabel = period ? json::text(*period, "label") : QString(),
        .capital = json::real(row, "capital"),
        .income = json::real(row, "income"),
        .expenses = json::real(row, "expenses"),
        .repaid = json::optionalReal(row, "repaid"),
        .balance = json::real(row, "balance"),
        .incomeRecords = listOf<MoneyRecord>(json, "income"),
        .capitalRecords = listOf<MoneyRecord>(json, "capital"),
        .expenseRecords = listOf<MoneyRecord>(json, "expenses"),
        .repaidRecords = listOf<MoneyRecord>(json, "repaid"),
        .givenRecords = listOf<MoneyRecord>(json, "given") };
}

TransferDetail TransferDetail::fromJson(JsonView json)
{
    (void)json::object(json);
    // Checked first because a list that was not sent would otherwise look like an empty one, and
    // the form would offer no accounts.
    if (!json::isPresent(json, "accounts")) {
        throw JsonParseError("accounts", "missing");
    }
    return { .accounts = listOf<MoneyAccount>(json, "accounts"),
        .fromAccountId = json::optionalInteger(json, "from_account_id"),
        .toAccountId = json::optionalInteger(json, "to_account_id"),
        .amount = json::textForm(json, "amount"),
        .reference = json::text(json, "reference"),
        .notes = json::text(json, "notes"),
        .transferredAt = presentText(json, "transferred_at"),
        .readOnly = json::isTrue(json, "read_only") };
}

AuditCheck AuditCheck::fromJson(JsonView json)
{
    (void)json::object(json);
    AuditCheck check { .title = json::text(json, "title"),
        .severity = json::text(json, "severity"),
        .help = json::text(json, "help"),
        .items = {} };
    // Item has no fromJson(), which listOf() requires, so its two fields are read in place.
    for (const JsonView item : json::objectList(json, "items")) {
        check.items.push_back(
            { .label = json::text(item, "label"), .detail = json::optionalText(item, "detail") });
    }
    return check;
}

AuditActivity AuditActivity::fromJson(JsonView json)
{
    (void)json::object(json);
    return { .what = json::text(json, "what"),
        .detail = json::text(json, "detail"),
        .who = json::optionalText(json, "who"),
        .at = json::optionalText(json, "at") };
}

FinanceAudit FinanceAudit::fromJson(JsonView json)
{
    (void)json::object(json);
    return { .checks = listOf<AuditCheck>(json, "checks"),
        .activity = listOf<AuditActivity>(json, "activity") };
}

StartAccount StartAccount::fromJson(JsonView json)
{
    (void)json::object(json);
    // Same rule as MoneyAccount::fromJson(): only a JSON false archives.
    const std::optional<JsonView> active = json.find("is_active");
    // The id is required here, unlike in MoneyAccount. counted stays optional so that "not
    // counted" differs from a count of 0.
    return { .id = json::requiredId(json),
        .name = json::text(json, "name"),
        .archived = active && active->isBoolean() && !active->boolean(),
        .records = json::real(json, "records"),
        .counted = json::optionalReal(json, "counted") };
}

QString StartAccount::shownName() const
{
    return archived ? name + QStringLiteral(" (archived)") : name;
}

FinanceStart FinanceStart::fromJson(JsonView json)
{
    (void)json::object(json);
    if (!json::isPresent(json, "accounts")) {
        throw JsonParseError("accounts", "missing");
    }
    // Only the presence of "start" matters for hasStart; its value is not read.
    return { .hasStart = json::isPresent(json, "start"),
        .startLabel = json::textForm(json, "start_label"),
        .day = json::date(json, "date"),
        .accounts = listOf<StartAccount>(json, "accounts") };
}

namespace finance_money_records {

// Fits a summary row into a MoneyRecord: the balance becomes the amount and the other three
// figures become text. Missing figures read 0 and are still written out, and with no date the day
// shows as "—".
MoneyRecord lineRecord(JsonView json)
{
    (void)json::object(json);
    using format::tzsSignFirst;
    return { .label = json::text(json, "label", QStringLiteral("—")),
        .date = std::nullopt,
        .detail = QStringLiteral("Capital ") + tzsSignFirst(json::real(json, "capital"))
            + QStringLiteral(" · Income ") + tzsSignFirst(json::real(json, "income"))
            + QStringLiteral(" · Expenses ") + tzsSignFirst(json::real(json, "expenses")),
        .amount = json::real(json, "balance") };
}

} // namespace finance_money_records

// The summary flag must match the request that was made, since the rows themselves are not
// inspected to tell the two shapes apart.
UnorganisedPage UnorganisedPage::fromJson(JsonView json, bool summary, qint64 asked)
{
    (void)json::object(json);
    UnorganisedPage page;
    page.hasStart = json::isPresent(json, "start");
    page.startLabel = json::textForm(json, "start_label");
    page.hasRows = json::isPresent(json, "data");
    // Stands unless the meta names a page of its own.
    page.currentPage = asked;
    const std::vector<JsonView> rows = json::objectList(json, "data");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        try {
            // The key holds the asked page in the high 32 bits and the row's index in the low
            // ones: page 2, index 3 gives 2 × 4294967296 + 3 = 8589934595. Rows of different pages
            // therefore never share a key, and loading a page again gives the same keys. This
            // holds for page numbers below 2^31, beyond which the shift leaves the range of
            // qint64.
            page.data.push_back({ (asked << 32) + qint64(i),
                summary ? finance_money_records::lineRecord(rows[i])
                        : MoneyRecord::fromJson(rows[i]) });
        } catch (const JsonParseError &e) {
            throw e.inside("data", i);
        }
    }
    if (const std::optional<JsonView> meta = json::optionalObject(json, "meta")) {
        page.currentPage = json::optionalInteger(*meta, "current_page").value_or(asked);
        // Kept optional until toldLastPage is set, because after value_or(1) a last page of 1 that
        // was sent looks the same as the fallback.
        const std::optional<qint64> last = json::optionalInteger(*meta, "last_page");
        page.lastPage = last.value_or(1);
        page.toldLastPage = last.has_value();
    }
    if (const std::optional<JsonView> totals = json::optionalObject(json, "totals")) {
        // The names are whatever the reply sends, so the members are walked instead of looked up.
        // A null or text value fails the load here, with "totals." and the name as its path.
        for (const auto &[name, value] : totals->members()) {
            if (!value.isNumber()) {
                throw JsonParseError("totals." + std::string(name), "not a number");
            }
            page.totals.emplace_back(QString::fromUtf8(name), value.real());
        }
    }
    for (const JsonView account : json::objectList(json, "accounts")) {
        page.accounts.push_back({ .name = json::text(account, "name"),
            .countedAtStart = json::optionalReal(account, "counted_at_start"),
            .balance = json::real(account, "balance") });
    }
    return page;
}

MoneyRecord UnorganisedPage::accountRecord(const Account &account)
{
    QString detail;
    // Tests presence, not value: an account counted at 0 still says so, and one never counted gets
    // an empty detail.
    if (account.countedAtStart) {
        detail = QStringLiteral("counted ") + format::tzsSignFirst(*account.countedAtStart)
            + QStringLiteral(" at the start");
    }
    return {
        .label = account.name, .date = std::nullopt, .detail = detail, .amount = account.balance
    };
}

QString moneyDay(const std::optional<QString> &value)
{
    // Absent text and text that readIsoDate() rejects both end as nullopt, so the single "—" below
    // covers them.
    const std::optional<QDate> date = value ? readIsoDate(*value) : std::nullopt;
    return date ? format::date(*date, u"d MMM y") : QStringLiteral("—");
}

QString MoneyRecord::dayAndDetail() const
{
    // Never empty: a record without a day but with detail "Cash" reads "— · Cash".
    QString line = moneyDay(date);
    if (!detail.isEmpty()) {
        line += QStringLiteral(" · ") + detail;
    }
    return line;
}
