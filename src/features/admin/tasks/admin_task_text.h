#pragma once

#include "widgets/quib/quib_badge.h"

#include <QString>
#include <optional>

enum class AdminTaskStatus;
struct AdminTaskPerson;
struct AdminTaskRow;

/// How the team task screens word and colour a task, the same on the list and the task's page.
namespace task_text {

/// A due date as "d MMM y", the calendar date as written (no time zone in between); text that
/// is no date is shown as it came; nothing gives "".
[[nodiscard]] QString due(const std::optional<QString> &dueAt);

[[nodiscard]] QuibAppearance statusAppearance(AdminTaskStatus status);
[[nodiscard]] QuibAppearance priorityAppearance(const QString &priority);

/// The card's due badge ("Due 4 Mar 2026", or "Overdue · 4 Mar 2026" for an overdue task);
/// empty without a due date.
[[nodiscard]] QString dueBadge(const AdminTaskRow &task);
/// The card's last line for the list's `view`: whom the viewer gave it to, or who gave it.
[[nodiscard]] QString people(const AdminTaskRow &task, const QString &view);

/// "Name (Job title)", or the name alone without a job title.
[[nodiscard]] QString person(const QString &name, const std::optional<QString> &jobTitle);
[[nodiscard]] QString person(const AdminTaskPerson &person);

} // namespace task_text
