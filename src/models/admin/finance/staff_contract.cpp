/*
 * Reads the contracts tab's reply. ContractsPage::fromReply() takes the rows first, each through
 * StaffContract::fromJson(), then the counts, status words and staff choices from "meta". An error
 * in either part fails the whole load.
 */
#include "models/admin/finance/staff_contract.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

// The id is checked but not kept, as the record has no field for it; a contract without one still
// fails the read.
StaffContract StaffContract::fromJson(JsonView json)
{
    (void)json::requiredId(json);
    return { .contractNumber = json::text(json, "contract_number"),
        .status = statusOf(json::text(json, "status", QStringLiteral("draft"))),
        .basicSalary = json::real(json, "basic_salary"),
        .staff = json::optionalText(json, "staff"),
        .position = json::optionalText(json, "position"),
        .startDate = json::optionalText(json, "start_date"),
        .endDate = json::optionalText(json, "end_date"),
        .daysLeft = json::optionalInteger(json, "days_left") };
}

StatusWord<ContractStatus> StaffContract::statusOf(QString word)
{
    // "draft", the fallback for a missing status, is not in this table, so it counts among the
    // words without a state of their own.
    static const std::pair<const char *, ContractStatus> known[] = {
        { "active", ContractStatus::Active },
        { "expired", ContractStatus::Expired },
        { "terminated", ContractStatus::Terminated },
        { "cancelled", ContractStatus::Cancelled },
    };
    return StatusWord<ContractStatus>::of(word, known);
}

StaffChoice StaffChoice::fromJson(JsonView json)
{
    const qint64 id = json::requiredId(json);
    const std::optional<QString> name = json::optionalText(json, "name");
    const std::optional<QString> number = json::optionalText(json, "staff_number");
    // A missing name does not hide the number: number "S12" alone gives "— (S12)".
    QString label = name.value_or(QStringLiteral("—"));
    if (number) {
        label += QStringLiteral(" (") + *number + u')';
    }
    return { .id = id, .name = label };
}

ContractsPage ContractsPage::fromReply(JsonView reply)
{
    ContractsPage page;
    page.data = json::dataListOf<StaffContract>(reply);
    const std::optional<JsonView> meta = json::optionalObject(reply, "meta");
    if (!meta) {
        return page;
    }
    // The rows are read before this block, so only errors from the meta get "meta" added to their
    // path.
    try {
        if (const std::optional<JsonView> counts = json::optionalObject(*meta, "counts")) {
            for (const auto &[key, value] : counts->members()) {
                // A count that is not a number fails the load, whereas a filter the server leaves
                // out simply reads 0 through count().
                page.counts.insert(QString::fromUtf8(key), json::requiredInteger(*counts, key));
            }
        }
        page.statuses = json::textForms(*meta, "statuses");
        page.staff = json::listOf<StaffChoice>(*meta, "staff");
    } catch (const JsonParseError &e) {
        throw e.inside("meta");
    }
    return page;
}
