#pragma once

// The finance section's own records: the lock status, the overview, the expense and capital
// lists with their details, and the expense categories. Parse rules: "id" must be a number
// (a real is truncated); a text may be missing or null but any other type fails; a number is
// an integer or a real; a boolean is true only for JSON true.

#include "core/json_fwd.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

/// Whether a finance PIN exists and whether the section is open for the signed-in admin.
struct FinanceStatus
{
    bool unlocked = false;
    bool pinSet = false;

    [[nodiscard]] static FinanceStatus fromJson(JsonView json);

    friend bool operator==(const FinanceStatus &, const FinanceStatus &) = default;
};

/// One product or tool line of the overview, or the totals (label "Total", no key). Shillings;
/// a positive "expenses" is money spent.
struct FinanceRow
{
    std::optional<QString> key;
    QString label;
    double capital = 0;
    double income = 0;
    double expenses = 0;
    double balance = 0;

    [[nodiscard]] static FinanceRow fromJson(JsonView json);
    /// The "totals" object: every figure must be there.
    [[nodiscard]] static FinanceRow totalsFromJson(JsonView json);

    friend bool operator==(const FinanceRow &, const FinanceRow &) = default;
};

/// The overview reply: the totals and one line per product or tool, in the server's order.
struct FinanceOverview
{
    std::vector<FinanceRow> rows;
    FinanceRow totals;

    /// Reads the reply's "data" itself; "rows" and "totals" are required.
    [[nodiscard]] static FinanceOverview fromReply(JsonView reply);

    friend bool operator==(const FinanceOverview &, const FinanceOverview &) = default;
};

/// One expense of the list, its amount as the server writes it.
struct FinanceExpenseRow
{
    qint64 id = 0;
    QString label;
    QString amountLabel;
    std::optional<QString> category;
    /// The product or tool it belongs to.
    std::optional<QString> target;
    std::optional<QString> spentAt;

    [[nodiscard]] static FinanceExpenseRow fromJson(JsonView json);

    friend bool operator==(const FinanceExpenseRow &, const FinanceExpenseRow &) = default;
};

/// One capital entry of the list: money put into the business, loans among it.
struct FinanceCapitalRow
{
    qint64 id = 0;
    QString label;
    QString amountLabel;
    std::optional<QString> source;
    bool isLoan = false;
    std::optional<QString> target;

    [[nodiscard]] static FinanceCapitalRow fromJson(JsonView json);

    friend bool operator==(const FinanceCapitalRow &, const FinanceCapitalRow &) = default;
};

/// One expense in full, as its form edits it. "id" must be there but is not kept.
struct FinanceExpenseDetail
{
    QString label;
    double amount = 0;
    std::optional<QString> category;
    std::optional<QString> description;
    std::optional<QString> spentAt;

    [[nodiscard]] static FinanceExpenseDetail fromJson(JsonView json);

    friend bool operator==(const FinanceExpenseDetail &, const FinanceExpenseDetail &) = default;
};

/// One capital entry in full, as its form edits it. "id" must be there but is not kept.
struct FinanceCapitalDetail
{
    QString label;
    double amount = 0;
    std::optional<QString> source;
    bool isLoan = false;
    std::optional<QString> notes;

    [[nodiscard]] static FinanceCapitalDetail fromJson(JsonView json);

    friend bool operator==(const FinanceCapitalDetail &, const FinanceCapitalDetail &) = default;
};

/// The expense categories, in the server's order, each in its text form (5 → "5"). The reply's
/// "products" and "tools" must be lists of objects with a numeric "id"; they are not kept.
struct FinanceTargets
{
    QStringList categories;

    [[nodiscard]] static FinanceTargets fromJson(JsonView json);

    friend bool operator==(const FinanceTargets &, const FinanceTargets &) = default;
};
