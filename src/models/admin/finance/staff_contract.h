#pragma once

// The staff contracts of the finance section. "id" must be present and numeric in a contract
// and in a staff choice; any other key may be missing, but a present value of the wrong JSON
// type fails the read.

#include "core/json_fwd.h"
#include "models/admin/admin_list.h"
#include "models/status_word.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

/// The contract states the list tells apart; any other word is shown neutral.
enum class ContractStatus { Active, Expired, Terminated, Cancelled, Unknown };

/// One employment contract as the list shows it; dates are shown as the server writes them.
struct StaffContract
{
    QString contractNumber;
    StatusWord<ContractStatus> status { ContractStatus::Unknown, QStringLiteral("draft") };
    double basicSalary = 0;
    std::optional<QString> staff;
    std::optional<QString> position;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    /// As the server counts them; a real is cut to an integer.
    std::optional<qint64> daysLeft;

    [[nodiscard]] static StaffContract fromJson(JsonView json);
    [[nodiscard]] static StatusWord<ContractStatus> statusOf(QString word);
    friend bool operator==(const StaffContract &, const StaffContract &) = default;
};

/// A staff member a new contract can be for.
struct StaffChoice
{
    qint64 id = 0;
    /// "Name (number)"; "—" without a name, no parentheses without a number.
    QString name;

    [[nodiscard]] static StaffChoice fromJson(JsonView json);
    friend bool operator==(const StaffChoice &, const StaffChoice &) = default;
};

/// One load of the contracts tab: the contracts of one filter (one page, unpaged), with the
/// counts, the status words and the staff choices of "meta" (all empty without it).
struct ContractsPage : AdminList<StaffContract>
{
    /// Filter key to count; a missing key reads 0.
    QHash<QString, qint64> counts;
    QStringList statuses;
    std::vector<StaffChoice> staff;

    [[nodiscard]] qint64 count(const QString &key) const { return counts.value(key, 0); }

    [[nodiscard]] static ContractsPage fromReply(JsonView reply);
    friend bool operator==(const ContractsPage &, const ContractsPage &) = default;
};
