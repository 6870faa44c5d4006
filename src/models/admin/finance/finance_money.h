#pragma once

// The money side of finance: accounts and their statements, a product or tool line, a
// transfer. Parse rules: a flag counts only for JSON true (an account is archived only for
// JSON false); a missing number reads 0 unless the record keeps it absent; a value of the
// wrong JSON type fails the load.

#include "core/json_fwd.h"
#include "models/admin/admin_list.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

/// One money line as a card shows it: label, day, detail, amount.
struct MoneyRecord
{
    QString label;
    /// The day as the server wrote it; absent shows "—".
    std::optional<QString> date;
    QString detail;
    double amount = 0;

    /// Reads "label", "date", "detail", "amount".
    [[nodiscard]] static MoneyRecord fromJson(JsonView json);
    /// The line under its label: its day (moneyDay()), then " · " and its detail when it has
    /// one.
    [[nodiscard]] QString dayAndDetail() const;

    friend bool operator==(const MoneyRecord &, const MoneyRecord &) = default;
};

/// A day as the money records show one: "1 Mar 2025" as written, no time zone in between;
/// absent or unreadable gives "—".
[[nodiscard]] QString moneyDay(const std::optional<QString> &value);

/// A money account as the money tab lists it and a transfer offers it.
struct MoneyAccount
{
    std::optional<qint64> id;
    QString name;
    bool archived = false;
    double moneyIn = 0;
    double moneyOut = 0;
    double balance = 0;

    [[nodiscard]] static MoneyAccount fromJson(JsonView json);
    /// The name with " (archived)" after it for an archived account.
    [[nodiscard]] QString shownName() const;

    friend bool operator==(const MoneyAccount &, const MoneyAccount &) = default;
};

/// The money tab's reply.
struct MoneyOverview
{
    bool ready = false;
    double total = 0;
    std::vector<MoneyAccount> accounts;

    [[nodiscard]] static MoneyOverview fromJson(JsonView json);
    /// Every account not archived, in the reply's order.
    [[nodiscard]] std::vector<MoneyAccount> activeAccounts() const;

    friend bool operator==(const MoneyOverview &, const MoneyOverview &) = default;
};

/// One line of an account's statement.
struct StatementLine
{
    std::optional<qint64> id;
    QString kind;
    QString label;
    std::optional<QString> date;
    QString detail;
    QString ref;
    double amount = 0;
    double balance = 0;

    [[nodiscard]] static StatementLine fromJson(JsonView json);
    /// The transfer this line opens: only a transfer line with an id has one.
    [[nodiscard]] std::optional<qint64> transferId() const;
    /// The card's record: detail, "Ref …" and the balance after the line, joined by " · ".
    [[nodiscard]] MoneyRecord record() const;

    friend bool operator==(const StatementLine &, const StatementLine &) = default;
};

/// An account's page: its balance, where counting starts, and the statement oldest first.
struct AccountStatement
{
    double balance = 0;
    std::optional<QString> startsOn;
    double startsWith = 0;
    std::vector<StatementLine> statement;

    [[nodiscard]] static AccountStatement fromJson(JsonView json);

    friend bool operator==(const AccountStatement &, const AccountStatement &) = default;
};

/// A product or tool line: its totals and the records behind them.
struct FinanceLineDetail
{
    QString periodLabel;
    double capital = 0;
    double income = 0;
    double expenses = 0;
    /// Absent when the reply leaves it out.
    std::optional<double> repaid;
    double balance = 0;
    std::vector<MoneyRecord> incomeRecords;
    std::vector<MoneyRecord> capitalRecords;
    std::vector<MoneyRecord> expenseRecords;
    std::vector<MoneyRecord> repaidRecords;
    std::vector<MoneyRecord> givenRecords;

    [[nodiscard]] static FinanceLineDetail fromJson(JsonView json);

    friend bool operator==(const FinanceLineDetail &, const FinanceLineDetail &) = default;
};

/// A recorded transfer as its form edits it.
struct TransferDetail
{
    std::vector<MoneyAccount> accounts;
    std::optional<qint64> fromAccountId;
    std::optional<qint64> toAccountId;
    /// The amount's text form; "" when missing.
    QString amount;
    QString reference;
    QString notes;
    std::optional<QString> transferredAt;
    bool readOnly = false;

    /// "accounts" must be there.
    [[nodiscard]] static TransferDetail fromJson(JsonView json);

    friend bool operator==(const TransferDetail &, const TransferDetail &) = default;
};

/// A check of the finance records and the records it names.
struct AuditCheck
{
    struct Item
    {
        QString label;
        std::optional<QString> detail;
        friend bool operator==(const Item &, const Item &) = default;
    };
    QString title;
    QString severity;
    QString help;
    std::vector<Item> items;

    [[nodiscard]] static AuditCheck fromJson(JsonView json);

    friend bool operator==(const AuditCheck &, const AuditCheck &) = default;
};

/// One finance write: what, by whom, when.
struct AuditActivity
{
    QString what;
    QString detail;
    std::optional<QString> who;
    std::optional<QString> at;

    [[nodiscard]] static AuditActivity fromJson(JsonView json);

    friend bool operator==(const AuditActivity &, const AuditActivity &) = default;
};

/// The audit tab's reply.
struct FinanceAudit
{
    std::vector<AuditCheck> checks;
    std::vector<AuditActivity> activity;

    [[nodiscard]] static FinanceAudit fromJson(JsonView json);

    friend bool operator==(const FinanceAudit &, const FinanceAudit &) = default;
};

/// A money account on the start-date page: what its records say on the day, and what was
/// counted in it that day.
struct StartAccount
{
    qint64 id = 0;
    QString name;
    bool archived = false;
    double records = 0;
    /// Absent when nobody counted it.
    std::optional<double> counted;

    /// "id" must be there.
    [[nodiscard]] static StartAccount fromJson(JsonView json);
    /// The name with " (archived)" after it for an archived account.
    [[nodiscard]] QString shownName() const;

    friend bool operator==(const StartAccount &, const StartAccount &) = default;
};

/// Where finance starts counting, and each account's figures for one day.
struct FinanceStart
{
    /// A start date is in force.
    bool hasStart = false;
    QString startLabel;
    /// The day the figures are for; none when missing or unreadable.
    std::optional<QDate> day;
    std::vector<StartAccount> accounts;

    /// "accounts" must be there.
    [[nodiscard]] static FinanceStart fromJson(JsonView json);

    friend bool operator==(const FinanceStart &, const FinanceStart &) = default;
};

/// A record from before the start date. Such records carry no id: one is keyed by its place
/// in the server's pages.
struct UnorganisedRow
{
    qint64 id = 0;
    MoneyRecord record;

    friend bool operator==(const UnorganisedRow &, const UnorganisedRow &) = default;
};

/// One page of the records from before the start date, its rows as cards show them (a
/// summary line as its figures). A summary page also carries the totals and the accounts.
/// Counts the meta leaves out read as the page asked for and 1.
struct UnorganisedPage : AdminList<UnorganisedRow>
{
    /// An account with what was counted in it at the start.
    struct Account
    {
        QString name;
        std::optional<double> countedAtStart;
        double balance = 0;

        friend bool operator==(const Account &, const Account &) = default;
    };

    bool hasStart = false;
    QString startLabel;
    /// Whether the reply carried its rows at all.
    bool hasRows = false;
    /// Whether the meta told the last page; a later page without it keeps the one before.
    bool toldLastPage = false;
    /// In the reply's order.
    std::vector<std::pair<QString, double>> totals;
    std::vector<Account> accounts;

    /// `summary`: the rows are lines with "capital", "income", "expenses" and "balance".
    [[nodiscard]] static UnorganisedPage fromJson(JsonView json, bool summary, qint64 asked = 1);
    /// An account's card: its balance, and what was counted at the start when known.
    [[nodiscard]] static MoneyRecord accountRecord(const Account &account);

    friend bool operator==(const UnorganisedPage &, const UnorganisedPage &) = default;
};
