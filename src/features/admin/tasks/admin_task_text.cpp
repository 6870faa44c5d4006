/*
 * Turns a task's values into the words and badge colours used for it on screen. The functions keep
 * no state and depend only on their arguments; dueBadge() builds on due(), and the person() for a
 * team member on the one for a name and a job title.
 */
#include "features/admin/tasks/admin_task_text.h"

#include "core/date_time.h"
#include "core/format.h"
#include "models/admin/admin_task.h"

namespace task_text {

QString due(const std::optional<QString> &dueAt)
{
    if (!dueAt) {
        return {};
    }
    const std::optional<QDate> date = readIsoDate(*dueAt);
    return date ? format::date(*date, u"d MMM y") : *dueAt;
}

QuibAppearance statusAppearance(AdminTaskStatus status)
{
    switch (status) {
    case AdminTaskStatus::Done:
        return QuibAppearance::success;
    case AdminTaskStatus::InProgress:
        return QuibAppearance::info;
    case AdminTaskStatus::Cancelled:
        return QuibAppearance::danger;
    // A task still to do, and a status not named above, both end here.
    default:
        return QuibAppearance::warning;
    }
}

QuibAppearance priorityAppearance(const QString &priority)
{
    if (priority == QLatin1String("urgent")) {
        return QuibAppearance::danger;
    }
    if (priority == QLatin1String("high")) {
        return QuibAppearance::warning;
    }
    if (priority == QLatin1String("low")) {
        return QuibAppearance::neutral;
    }
    // "normal" lands here, and so does any word not known above.
    return QuibAppearance::info;
}

QString dueBadge(const AdminTaskRow &task)
{
    if (!task.dueAt) {
        return {};
    }
    return (task.overdue ? QStringLiteral("Overdue · ") : QStringLiteral("Due ")) + due(task.dueAt);
}

QString people(const AdminTaskRow &task, const QString &view)
{
    const QString assignee = task.assigneeName.value_or(QStringLiteral("nobody yet"));
    if (view == QLatin1String("given")) {
        return QStringLiteral("To ") + assignee;
    }
    // For an assignee A and a creator B, "given" has returned "To A" above, "all" makes "From B to
    // A", and "mine" or any other view stays "From B".
    QString line = QStringLiteral("From ") + task.creatorName.value_or(QStringLiteral("—"));
    if (view == QLatin1String("all")) {
        line += QStringLiteral(" to ") + assignee;
    }
    return line;
}

QString person(const QString &name, const std::optional<QString> &jobTitle)
{
    if (!jobTitle || jobTitle->isEmpty()) {
        return name;
    }
    return name + QStringLiteral(" (") + *jobTitle + u')';
}

QString person(const AdminTaskPerson &person)
{
    // The namespace has to be written out, because the parameter `person` hides the functions of
    // that name.
    return task_text::person(person.name, person.jobTitle);
}

} // namespace task_text
